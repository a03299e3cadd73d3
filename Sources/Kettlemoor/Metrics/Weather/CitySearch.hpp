#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// One match of a forward geocoder.
struct GeoPlace {
    std::optional<std::string> locality{};
    std::optional<std::string> name{};
    std::optional<std::string> timeZone{};  // IANA identifier
    struct Coordinate {
        double lat = 0;
        double lon = 0;
        friend bool operator==(const Coordinate&, const Coordinate&) = default;
    };
    std::optional<Coordinate> location{};
    friend bool operator==(const GeoPlace&, const GeoPlace&) = default;
};

// The places that match a free text, best first; none when the lookup failed. Blocking: call it
// off the main thread.
using Geocoder = std::function<std::optional<std::vector<GeoPlace>>(const std::string& text)>;

// The program's geocoder: an https geocoding service. The typed text leaves the machine.
Geocoder networkGeocoder();

// The places of the geocoding service's answer; none for an error or an unreadable answer.
std::optional<std::vector<GeoPlace>> readGeocoderAnswer(std::string_view body);

// The host asked for places.
inline constexpr const char* geocoderHost = "geocoding-api.open-meteo.com";

}  // namespace kettlemoor
