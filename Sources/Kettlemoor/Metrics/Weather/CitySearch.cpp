// Metrics/Weather holds the weather service: city, forecast, kinds, answers, transport, city
// search.
#include "Kettlemoor/Metrics/Weather/CitySearch.hpp"

#include <fmt/format.h>

#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Caps the size of the answer at 1 MiB, passed to the fetch as maxBytes.
constexpr std::size_t maxAnswerBytes = 1024 * 1024;
constexpr double timeoutSeconds = 10;

}  // namespace

Geocoder networkGeocoder() {
    return [](const std::string& typed) -> std::optional<std::vector<GeoPlace>> {
        // Read on each lookup rather than when the geocoder is made, so a change of language
        // applies from the next search on. Every language other than English asks for Korean
        // names.
        const bool english = tessel::Localizer::shared().language() == tessel::Language::english;
        // Encoding keeps a typed space, "&" or "#" inside the name parameter instead of altering
        // the query. With count=1 the service is asked for its best match only.
        const std::string url = fmt::format("https://{}/v1/search?name={}&count=1&format=json&language={}", geocoderHost,
                                            platform::percentEncoded(typed), english ? "en" : "ko");
        // The allowed callback judges target addresses against geocoderHost, the same host the
        // address above is built from, so the two must change together.
        const HttpsAnswer answer = httpsGet({
            .url = url,
            .maxBytes = maxAnswerBytes,
            .allowed = [](const std::string& target) { return HttpsFetcher::allowed(target, geocoderHost); },
            .stallSeconds = timeoutSeconds,
            .totalSeconds = timeoutSeconds,
            .caFile = std::nullopt,
            .connectTo = {},
            .headers = {"User-Agent: " + WeatherService::userAgent()},
        });
        // A failed connection and a status such as 404 or 500 both end as no result, so the caller
        // cannot tell them apart. The body is parsed only for status 200.
        if (answer.outcome != HttpsAnswer::Outcome::answered || answer.status != 200) return std::nullopt;
        return readGeocoderAnswer(answer.body);
    };
}

}  // namespace kettlemoor
