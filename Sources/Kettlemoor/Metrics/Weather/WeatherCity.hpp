#pragma once

#include <string>
#include <vector>

namespace kettlemoor {

// A place whose weather is shown. The day boundaries and the hour of the forecast are taken in
// its time zone (an IANA identifier such as "Asia/Seoul").
struct WeatherCity {
    std::string name{};
    double lat = 0;
    double lon = 0;
    std::string timeZone{};

    friend bool operator==(const WeatherCity&, const WeatherCity&) = default;

    // The thirteen built-in cities, names localised once on first use; the first is the default.
    static const std::vector<WeatherCity>& presets();
};

}  // namespace kettlemoor
