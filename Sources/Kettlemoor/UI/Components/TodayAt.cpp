/*
 * Finds local midnight with an ICU calendar and adds the offset: on a day without a clock change,
 * 15:20 with 3600 gives 01:00.
 */
#include "Kettlemoor/UI/Components/TodayAt.hpp"

#include <memory>

#include <unicode/calendar.h>

namespace kettlemoor {

double todayAt(double now, double secondsIntoDay) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return now;
    // ICU counts in milliseconds, the callers in seconds.
    calendar->setTime(now * 1000.0, status);
    // Milliseconds are cleared too, or the fraction of now would stay in the result.
    for (const auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) calendar->set(field, 0);
    const UDate midnight = calendar->getTime(status);
    return U_FAILURE(status) ? now : midnight / 1000.0 + secondsIntoDay;
}

}  // namespace kettlemoor
