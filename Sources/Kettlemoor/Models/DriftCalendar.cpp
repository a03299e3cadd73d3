/*
 * Answers day and clock questions about a moment by working on a private clone of the caller's ICU
 * calendar, so the calendar passed in is never moved. Each function clones through one helper, and
 * those that need a day's start then clear the clock fields. ICU failures give a fallback value
 * and no exception.
 */
#include "Kettlemoor/Models/DriftCalendar.hpp"

#include <unicode/calendar.h>

namespace kettlemoor::driftcalendar {

namespace {

// A failed clone sets status, so callers must test status before they touch the pointer.
std::unique_ptr<icu::Calendar> at(double date, const icu::Calendar& calendar, UErrorCode& status) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    if (!copy) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return copy;
    }
    // ICU counts milliseconds: 1.5 s becomes 1500.
    copy->setTime(date * 1000.0, status);
    return copy;
}

// Midnight of the day the calendar stands on (or the first moment of it, where midnight is skipped).
double midnight(icu::Calendar& calendar, UErrorCode& status) {
    // All four fields must go, milliseconds too, since sameDay compares the results exactly.
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    return calendar.getTime(status) / 1000.0;
}

}  // namespace

Moment moment(double date, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    auto copy = at(date, calendar, status);
    Moment result;
    if (U_FAILURE(status)) return result;
    const int hour = copy->get(UCAL_HOUR_OF_DAY, status);
    const int minute = copy->get(UCAL_MINUTE, status);
    const int weekday = copy->get(UCAL_DAY_OF_WEEK, status);
    // ICU calls do nothing once status holds a failure, so one check covers all three reads. On
    // failure the result stays 0:00 on weekday 2.
    if (U_FAILURE(status)) return result;
    return {hour, minute, weekday};
}

double startOfDay(double date, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    auto copy = at(date, calendar, status);
    if (U_FAILURE(status)) return date;
    const double start = midnight(*copy, status);
    return U_FAILURE(status) ? date : start;
}

// Adds calendar days before going to midnight, so a day of 23 or 25 hours still counts as one. In
// UTC, 90000 with days -1 moves to 3600 and gives 0. On failure date comes back unchanged, and
// only ok tells.
double startOfDayMoved(double date, int days, const icu::Calendar& calendar, bool* ok) {
    UErrorCode status = U_ZERO_ERROR;
    auto copy = at(date, calendar, status);
    if (U_SUCCESS(status)) copy->add(UCAL_DATE, days, status);
    double start = U_SUCCESS(status) ? midnight(*copy, status) : date;
    if (ok) *ok = U_SUCCESS(status);
    return U_SUCCESS(status) ? start : date;
}

bool sameDay(double a, double b, const icu::Calendar& calendar) {
    return startOfDay(a, calendar) == startOfDay(b, calendar);
}

std::unique_ptr<icu::Calendar> current() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return calendar;
}

}  // namespace kettlemoor::driftcalendar
