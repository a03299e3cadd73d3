#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"

namespace kettlemoor {

// One day's summary, from the counted forecast entries of that day.
struct WeatherDay {
    std::int64_t high = 0;  // whole degrees Celsius
    std::int64_t low = 0;
    bool wet = false;       // rain is expected
    bool snowy = false;     // snow is expected
    friend bool operator==(const WeatherDay&, const WeatherDay&) = default;
};

// The weather of one city at one moment, read from a forecast document.
struct WeatherNow {
    std::string city{};           // the city's name
    WeatherKind kind = WeatherKind::clear;
    std::optional<bool> night{};  // what the current symbol says; none when it says nothing
    std::int64_t temperature = 0; // whole degrees Celsius
    double wind = 0;              // metres per second
    WeatherDay today{};           // the rest of today, from one hour before now
    std::optional<WeatherDay> tomorrow{};

    friend bool operator==(const WeatherNow&, const WeatherNow&) = default;

    // Reads the compact forecast document against now (seconds since 1970) in the city's zone.
    // None when the bytes do not read, the series is stale, or there is no temperature now or
    // left for today.
    static std::optional<WeatherNow> parse(std::string_view bytes, const WeatherCity& city, double now);

    // The assistant's sentence for today (dayOffset 0) or tomorrow (1); none for any other
    // offset, and for tomorrow when the document did not reach it.
    std::optional<std::string> answer(bool polite, int dayOffset) const;
};

}  // namespace kettlemoor
