/*
 * Stands in for the network in the weather service's tests. Requests are recorded and their
 * callbacks held in order, until a test releases the oldest one with a response made by the
 * helpers below.
 */
#pragma once

#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Kettlemoor/Metrics/Weather/WeatherFetch.hpp"

namespace weathertest {

// A transport that keeps every request and answers only when the test says so.
class FakeFetch {
public:
    // The closure points at this object, which must stay in place for as long as the closure may
    // be called.
    kettlemoor::WeatherFetch fetch() {
        return [this](const kettlemoor::WeatherRequest& request, std::function<void(kettlemoor::WeatherResponse)> reply) {
            requests.push_back(request);
            pending_.push_back(std::move(reply));
        };
    }
    // Answers the oldest request still open.
    void answer(kettlemoor::WeatherResponse response) {
        // A request must be open, since front() needs a non-empty deque. The callback leaves the
        // deque before it runs, because it may lead to a new request that appends to it.
        auto reply = std::move(pending_.front());
        pending_.pop_front();
        reply(std::move(response));
    }
    std::size_t open() const { return pending_.size(); }

    // Answered requests stay here, so the size counts the loads made and the index gives their
    // order.
    std::vector<kettlemoor::WeatherRequest> requests;

private:
    std::deque<std::function<void(kettlemoor::WeatherResponse)>> pending_;
};

inline kettlemoor::WeatherResponse http(long status, std::string body = {},
                                        std::optional<std::string> lastModified = std::nullopt,
                                        std::optional<std::string> expires = std::nullopt) {
    return {kettlemoor::WeatherResponse::Outcome::http, status, std::move(body), std::move(lastModified),
            std::move(expires)};
}

inline kettlemoor::WeatherResponse transportFailure() { return {}; }

// "Wed, 01 May 2024 00:00:00 GMT" for a time in seconds since 1970.
inline std::string httpDateText(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    // Fixed English names keep the text independent of the locale. The tables start at Sunday and
    // January because tm_wday and tm_mon count from zero there.
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // With a four-digit year the text takes 29 characters and the closing null.
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[parts.tm_wday], parts.tm_mday,
                  months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

}  // namespace weathertest
