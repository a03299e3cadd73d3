/*
 * Turns the JSON body of a place search into GeoPlace values, kept in the order of the answer. A
 * body that is no usable answer gives none, while one without matches gives an empty list, so a
 * caller can tell the two apart. Fields are read leniently: one that is missing or has the wrong
 * type is left unset and the place is still listed.
 */
#include "Kettlemoor/Metrics/Weather/CitySearch.hpp"

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<double> number(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

}  // namespace

// The answer: {"results": [{"name", "latitude", "longitude", "timezone", "feature_code", ...}]}
// with no "results" when nothing matched.
std::optional<std::vector<GeoPlace>> readGeocoderAnswer(std::string_view body) {
    const auto document = tessel::jsondepth::parse(body).value;
    if (document.is_discarded() || !document.is_object() || document.contains("error")) return std::nullopt;
    std::vector<GeoPlace> places;
    const auto results = document.find("results");
    if (results == document.end() || !results->is_array()) return places;
    for (const auto& result : *results) {
        if (!result.is_object()) continue;
        GeoPlace place;
        place.name = text(result, "name");
        // A populated place's name is its locality.
        if (const auto code = text(result, "feature_code"); code && code->starts_with("PPL")) place.locality = place.name;
        place.timeZone = text(result, "timezone");
        const auto lat = number(result, "latitude");
        const auto lon = number(result, "longitude");
        // Both halves are needed. With only one the place stays in the list without a location,
        // and WeatherService::search gives none when such a place comes first.
        if (lat && lon) place.location = GeoPlace::Coordinate{*lat, *lon};
        places.push_back(std::move(place));
    }
    return places;
}

}  // namespace kettlemoor
