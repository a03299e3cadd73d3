#pragma once

#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor::driftcalendar {

// Dates are seconds since 1970, read in the calendar's own time zone.
struct Moment {
    int hour = 0;
    int minute = 0;
    int weekday = 2;  // 1 = Sunday ... 7 = Saturday
};

Moment moment(double date, const icu::Calendar& calendar);
double startOfDay(double date, const icu::Calendar& calendar);
// The start of the day `days` days after date's day (before it when negative); none on failure.
double startOfDayMoved(double date, int days, const icu::Calendar& calendar, bool* ok = nullptr);
bool sameDay(double a, double b, const icu::Calendar& calendar);
// The user's current calendar.
std::unique_ptr<icu::Calendar> current();

}  // namespace kettlemoor::driftcalendar
