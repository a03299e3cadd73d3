#pragma once

#include <functional>
#include <vector>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The clock a panel standing on a character follows it by: a tick every `interval` while it runs.
// Over an anchor that announces its moves, it rests once its ticks have found nothing moved for
// restAfterSeconds, and the anchor's next announcement, or one of the surroundings' (the screens,
// the program's windows), starts it again: a panel over a still character costs no wake-up. Over
// an anchor that announces nothing it ticks until stopped. Main thread only.
class FollowClock {
public:
    static constexpr double restAfterSeconds = 1;
    // One placing; answers whether nothing it follows moved since the last.
    using Tick = std::function<bool()>;

    FollowClock(platform::MainQueue& queue, double interval, double tolerance)
        : queue_(queue), interval_(interval), tolerance_(tolerance) {}

    // Starts ticking afresh, forgetting an earlier start.
    void start(Tick tick, platform::Signal<>* anchorMoves, const std::vector<platform::Signal<>*>& surroundings);
    void stop();
    bool ticking() const { return timer_.pending(); }

private:
    void wake();
    void tick();

    platform::MainQueue& queue_;
    double interval_;
    double tolerance_;
    Tick tick_;
    bool rests_ = false;
    double stillFor_ = 0;
    platform::Cancellable timer_;
    std::vector<platform::Subscription> wakes_;
};

}  // namespace kettlemoor
