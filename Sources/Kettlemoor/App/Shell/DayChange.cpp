#include "Kettlemoor/App/Shell/DayChange.hpp"

#include <algorithm>
#include <memory>

#include <unicode/calendar.h>

#include "Desktop/SessionWatcher.hpp"

namespace kettlemoor {
namespace {

constexpr double kDay = 86'400;
// A timer that fires a moment early must not announce the old day again.
constexpr double kPastMidnight = 1;

}  // namespace

DayChange::DayChange(platform::MainQueue& queue) : queue_(queue) { rearm(); }

DayChange& DayChange::shared() {
    static DayChange day(platform::MainQueue::shared());
    // A timer does not count the time the machine slept. The watcher is never destroyed: its bus
    // connection cannot be let go once the application has gone.
    static auto* const session = new desktop::SessionWatcher();
    static const platform::Subscription wake = session->machineDidWake.connect([] { day.rearm(); });
    return day;
}

double DayChange::nextMidnight(double now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return now + kDay;
    calendar->setTime(now * 1000.0, status);
    for (const auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) calendar->set(field, 0);
    calendar->add(UCAL_DATE, 1, status);
    const UDate midnight = calendar->getTime(status);
    return U_FAILURE(status) ? now + kDay : midnight / 1000.0;
}

void DayChange::rearm() {
    const double now = queue_.clock().now();
    const double wait = std::max(nextMidnight(now) - now, 0.0) + kPastMidnight;
    timer_ = queue_.after(wait, [this] {
        rearm();
        changed.emit();
    });
}

}  // namespace kettlemoor
