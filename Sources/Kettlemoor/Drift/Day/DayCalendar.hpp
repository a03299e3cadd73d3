#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// What the day record asks of a calendar beyond the guard's day arithmetic (driftcalendar), for
// dates in seconds since 1970.
namespace dayCalendar {

// A Gregorian calendar in an IANA zone.
std::unique_ptr<icu::Calendar> inZone(std::string_view zoneID);

bool isWeekend(double date, const icu::Calendar& calendar);
// An ICU date pattern in the calendar's time zone.
std::string format(double date, std::string_view pattern, std::string_view locale, const icu::Calendar& calendar);
// A localized skeleton such as "MMMMdEEEE" in the program's language (appLocale), not the
// system's locale.
std::string formatSkeleton(double date, std::string_view skeleton, const icu::Calendar& calendar);

}  // namespace dayCalendar

}  // namespace kettlemoor
