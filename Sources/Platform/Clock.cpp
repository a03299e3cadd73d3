/*
 * Reads the system's wall and boot clocks as seconds in a double, and moves the manual clock's two
 * times by the same amount.
 */
#include "Platform/Clock.hpp"

#include <time.h>

namespace platform {

namespace {

double seconds(clockid_t clock) {
    timespec time{};
    ::clock_gettime(clock, &time);
    // 5 s and 250,000,000 ns give 5.25.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

}  // namespace

const SystemClock& SystemClock::shared() {
    static const SystemClock clock;
    return clock;
}

double SystemClock::now() const { return seconds(CLOCK_REALTIME); }

double SystemClock::uptime() const { return seconds(CLOCK_BOOTTIME); }

ManualClock::ManualClock(double now, double uptime) : now_(now), uptime_(uptime) {}

void ManualClock::advance(double seconds) {
    now_.store(now_.load() + seconds);
    uptime_.store(uptime_.load() + seconds);
}

}  // namespace platform
