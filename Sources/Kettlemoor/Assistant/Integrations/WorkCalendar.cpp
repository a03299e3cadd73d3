/*
 * Decides whether a moment falls in the user's working time by checking the schedule, the weekday,
 * the holiday table and the minute of the day, in that order. The day key made here is also the
 * key of the holiday table, so both must keep the same zero-padded form.
 */
#include "Kettlemoor/Assistant/Integrations/WorkCalendar.hpp"

#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>

#include "Kettlemoor/Models/DriftCalendar.hpp"

namespace kettlemoor::WorkCalendar {

std::string day(double date, const icu::Calendar& calendar) {
    int year = 0, month = 0, dayOfMonth = 0;
    // Works on a clone, since setTime would change the caller's calendar.
    if (std::unique_ptr<icu::Calendar> copy(calendar.clone()); copy) {
        UErrorCode status = U_ZERO_ERROR;
        copy->setTime(date * 1000.0, status);
        if (U_SUCCESS(status)) {
            year = copy->get(UCAL_YEAR, status);
            // ICU counts months from 0, so January comes back as 0 and becomes 1.
            month = copy->get(UCAL_MONTH, status) + 1;
            dayOfMonth = copy->get(UCAL_DATE, status);
        }
        // A failure gives "0000-00-00", which matches no holiday.
        if (U_FAILURE(status)) year = month = dayOfMonth = 0;
    }
    return fmt::format("{:04d}-{:02d}-{:02d}", year, month, dayOfMonth);
}

const std::set<std::string>& krHolidays() {
    static const std::set<std::string> days{
        "2026-01-01", "2026-02-16", "2026-02-17", "2026-02-18", "2026-03-01", "2026-03-02", "2026-05-01",
        "2026-05-05", "2026-05-24", "2026-05-25", "2026-06-03", "2026-06-06", "2026-07-17", "2026-08-15",
        "2026-08-17", "2026-09-24", "2026-09-25", "2026-09-26", "2026-10-03", "2026-10-05", "2026-10-09",
        "2026-12-25", "2027-01-01", "2027-02-06", "2027-02-07", "2027-02-08", "2027-02-09", "2027-03-01",
        "2027-05-01", "2027-05-05", "2027-05-13", "2027-06-06", "2027-07-17", "2027-07-19", "2027-08-15",
        "2027-08-16", "2027-09-14", "2027-09-15", "2027-09-16", "2027-10-03", "2027-10-04", "2027-10-09",
        "2027-10-11", "2027-12-25", "2027-12-27",
    };
    return days;
}

bool working(const WorkSchedule& hours, double date, const icu::Calendar& calendar) {
    if (hours.greet.empty() || hours.start >= hours.end) return false;
    const auto moment = driftcalendar::moment(date, calendar);
    if (!hours.days.contains(moment.weekday) || krHolidays().contains(day(date, calendar))) return false;
    // Minutes since midnight: 9:30 is 570. With an end of 1080, 17:59 (1079) still counts and
    // 18:00 does not.
    const int minute = moment.hour * 60 + moment.minute;
    return hours.start <= minute && minute < hours.end;
}

}  // namespace kettlemoor::WorkCalendar
