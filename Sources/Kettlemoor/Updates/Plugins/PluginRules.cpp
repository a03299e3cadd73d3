/*
 * Turns a time point into a zero-padded day text, letting the calendar's time zone and year
 * numbering decide the date.
 */
#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"

#include <fmt/format.h>

#include <memory>

namespace kettlemoor::PluginRules {

std::string day(std::chrono::system_clock::time_point when, const icu::Calendar& calendar) {
    // Setting the time changes a calendar, so it happens on a clone and the caller's stays as it
    // was.
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    UErrorCode status = U_ZERO_ERROR;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    copy->setTime(static_cast<UDate>(millis), status);
    const auto field = [&](UCalendarDateFields which, int offset) {
        UErrorCode fieldStatus = status;
        const int value = copy->get(which, fieldStatus);
        return U_SUCCESS(fieldStatus) ? value + offset : 0;
    };
    // ICU counts months from 0: March reads as 2 and is written 03.
    return fmt::format("{:04d}-{:02d}-{:02d}", field(UCAL_YEAR, 0), field(UCAL_MONTH, 1), field(UCAL_DATE, 0));
}

}  // namespace kettlemoor::PluginRules
