/*
 * Carries out a forecast request over HTTPS in a task on the shared worker pool and maps the
 * answer to a WeatherResponse. The reply is called from that same task, so a receiver bound to
 * another thread has to move there itself. The HTTP status is passed on without being judged.
 */
#include "Kettlemoor/Metrics/Weather/WeatherFetch.hpp"

#include <algorithm>
#include <memory>

#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t maxForecastBytes = 8 * 1024 * 1024;

// A header value as received may hold anything but a line break; one that holds any control
// character is not sent back.
bool sendable(const std::string& value) {
    // The bytes are taken as unsigned: where char is signed, one above 0x7f would be negative and
    // count as a control character.
    return std::none_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::optional<std::string> header(const HttpsAnswer& answer, const std::string& name) {
    const auto found = answer.headers.find(name);
    if (found == answer.headers.end()) return std::nullopt;
    return found->second;
}

WeatherResponse send(const WeatherRequest& request) {
    std::vector<std::string> headers{"User-Agent: " + request.userAgent};
    // A value that cannot be sent is dropped and the request goes out unconditionally.
    if (request.ifModifiedSince && sendable(*request.ifModifiedSince))
        headers.push_back("If-Modified-Since: " + *request.ifModifiedSince);
    const HttpsAnswer answer = httpsGet({
        .url = request.url,
        .maxBytes = maxForecastBytes,
        .allowed = [](const std::string& url) { return HttpsFetcher::allowed(url, forecastHost); },
        .stallSeconds = request.timeoutSeconds,
        .totalSeconds = request.timeoutSeconds,
        .caFile = std::nullopt,
        .connectTo = {},
        .headers = std::move(headers),
    });
    // The default response has the outcome failed.
    if (answer.outcome != HttpsAnswer::Outcome::answered) return {};
    return {
        .outcome = WeatherResponse::Outcome::http,
        .status = answer.status,
        .body = answer.body,
        .lastModified = header(answer, "last-modified"),
        .expires = header(answer, "expires"),
    };
}

}  // namespace

WeatherFetch networkWeatherFetch() {
    return [](const WeatherRequest& request, std::function<void(WeatherResponse)> reply) {
        // The task outlives this call, so it holds its own copy of the request and takes over the
        // reply.
        platform::WorkerPool::shared().run([request, reply = std::move(reply)] { reply(send(request)); });
    };
}

}  // namespace kettlemoor
