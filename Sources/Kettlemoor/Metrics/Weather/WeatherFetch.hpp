#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kettlemoor {

// One forecast request: a GET without a body that always goes to the network.
struct WeatherRequest {
    std::string url{};
    std::string userAgent{};
    std::optional<std::string> ifModifiedSince{};
    double timeoutSeconds = 10;
    friend bool operator==(const WeatherRequest&, const WeatherRequest&) = default;
};

// What a transport made of one request.
struct WeatherResponse {
    enum class Outcome {
        failed,   // no connection, a time-out, any transport failure
        notHttp,  // an answer that is not an HTTP response
        http,     // status and headers hold the answer; body what came with it
    };
    Outcome outcome = Outcome::failed;
    long status = 0;
    std::string body{};
    std::optional<std::string> lastModified{};  // the "Last-Modified" header
    std::optional<std::string> expires{};       // the "Expires" header
};

// Sends one request and hands its outcome to reply exactly once, from any thread.
using WeatherFetch = std::function<void(const WeatherRequest&, std::function<void(WeatherResponse)> reply)>;

// The program's transport: https to the forecast host only, run on the worker pool.
WeatherFetch networkWeatherFetch();

// The host whose forecasts are loaded.
inline constexpr const char* forecastHost = "api.met.no";

}  // namespace kettlemoor
