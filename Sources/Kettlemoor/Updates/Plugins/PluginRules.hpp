#pragma once

#include <unicode/calendar.h>

#include <chrono>
#include <string>

namespace kettlemoor::PluginRules {

// The day text "YYYY-MM-DD" of when in calendar (its own time zone and era year). Day texts sort
// as text in calendar order. A field the calendar does not give counts as 0.
std::string day(std::chrono::system_clock::time_point when, const icu::Calendar& calendar);

}  // namespace kettlemoor::PluginRules
