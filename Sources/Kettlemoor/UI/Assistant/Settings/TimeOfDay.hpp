#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Times of day held as minutes after midnight, against the calendar of a time zone (an IANA id;
// empty: the user's zone). Dates are seconds since 1970.
namespace kettlemoor::TimeOfDay {

// The day of now at the minutes' hour and minute, second 0. A wall time the day skips becomes
// the next one that exists, a repeated one the first. None for minutes outside the day.
std::optional<double> date(int minutes, double now, std::string_view zone = {});
// hour × 60 + minute of the date; its seconds and day do not count.
int minutes(double date, std::string_view zone = {});
// The date's time in the locale's short time style, without the date ("오후 3:00").
std::string shortTime(double date, std::string_view locale = {}, std::string_view zone = {});
// The locale's very short weekday symbols, Sunday first (seven of them).
std::array<std::string, 7> weekdaySymbols(std::string_view locale = {});

}  // namespace kettlemoor::TimeOfDay
