#pragma once

#include <set>
#include <string>

#include <unicode/uversion.h>

#include "Kettlemoor/Assistant/Prompt/WorkSchedule.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The user's working days and hours on the calendar. Dates are seconds since 1970, read in the
// calendar's time zone.
namespace kettlemoor::WorkCalendar {

// The date's year, month and day in the calendar as "2026-03-01".
std::string day(double date, const icu::Calendar& calendar);

// The Korean public holidays of 2026 and 2027 as day keys.
const std::set<std::string>& krHolidays();

// Working time exists only while at least one work-day reminder is on: a working weekday that
// is no holiday, from the start minute up to (not including) the end minute.
bool working(const WorkSchedule& hours, double date, const icu::Calendar& calendar);

}  // namespace kettlemoor::WorkCalendar
