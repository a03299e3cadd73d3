/*
 * Builds the built-in cities from a fixed table, gives each the Asia/Seoul zone and hands out the
 * same list on every call.
 */
#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

const std::vector<WeatherCity>& WeatherCity::presets() {
    // The initialiser runs once even when several threads come first, and the returned reference
    // stays valid between calls. The first row matters: WeatherService falls back to it when no
    // city is stored.
    static const std::vector<WeatherCity> cities = [] {
        struct Preset {
            const char* name;
            double lat;
            double lon;
        };
        constexpr Preset table[] = {
            {"서울", 37.5665, 126.978},  {"인천", 37.4563, 126.7052}, {"수원", 37.2636, 127.0286},
            {"춘천", 37.8813, 127.7298}, {"강릉", 37.7519, 128.8761}, {"대전", 36.3504, 127.3845},
            {"청주", 36.6424, 127.489},  {"전주", 35.8242, 127.148},  {"광주", 35.1595, 126.8526},
            {"대구", 35.8714, 128.6014}, {"부산", 35.1796, 129.0756}, {"울산", 35.5384, 129.3114},
            {"제주", 33.4996, 126.5312},
        };
        std::vector<WeatherCity> list;
        for (const auto& p : table) list.push_back({tessel::L(p.name), p.lat, p.lon, "Asia/Seoul"});
        return list;
    }();
    return cities;
}

}  // namespace kettlemoor
