#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/calendar.h>

namespace kettlemoor {

// A Gregorian calendar in a city's time zone, or in the machine's zone when no zone has that
// name. Times are seconds since 1970.
class WeatherCalendar {
public:
    explicit WeatherCalendar(std::string_view zoneID);
    ~WeatherCalendar();
    WeatherCalendar(const WeatherCalendar&) = delete;
    WeatherCalendar& operator=(const WeatherCalendar&) = delete;

    int hour(double time) const;  // 0...23
    bool sameDay(double a, double b) const;
    // The same time of day `days` calendar days later; none when the calendar cannot say.
    std::optional<double> addingDays(double time, int days) const;

private:
    std::unique_ptr<icu::Calendar> calendar_;
};

// The identifier of the machine's current time zone.
std::string machineZoneID();

// An internet date-time: "2024-05-01T12:00:00Z" or with an offset "+09:00"; no fractional
// seconds. None for anything else.
std::optional<double> internetTime(std::string_view text);

// The time an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") names, read strictly; none for anything
// else.
std::optional<double> httpDate(std::string_view text);

}  // namespace kettlemoor
