#pragma once

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Announces the turn of the local calendar day, on the main queue at every local midnight. Main
// thread only.
class DayChange {
public:
    explicit DayChange(platform::MainQueue& queue);
    DayChange(const DayChange&) = delete;
    DayChange& operator=(const DayChange&) = delete;

    // Over the program's queue, aimed again after every wake of the machine; made on first use.
    static DayChange& shared();

    platform::Signal<> changed;

    // Aims again at the next midnight: after a wake or a change of the clock the queue's delay may
    // have drifted from the wall clock.
    void rearm();

    // The first local midnight after now (seconds since 1970); now plus a day when the calendar
    // cannot tell.
    static double nextMidnight(double now);

private:
    platform::MainQueue& queue_;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
