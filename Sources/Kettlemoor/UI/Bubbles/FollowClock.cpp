/*
 * Runs the tick on a queue timer: wake() restarts the count of still time, tick() adds to it and
 * stops the timer at the limit, and stop() drops subscriptions, timer and callback together.
 */
#include "Kettlemoor/UI/Bubbles/FollowClock.hpp"

#include <utility>

namespace kettlemoor {

void FollowClock::start(Tick tick, platform::Signal<>* anchorMoves, const std::vector<platform::Signal<>*>& surroundings) {
    stop();
    tick_ = std::move(tick);
    rests_ = anchorMoves != nullptr;
    if (rests_) {
        wakes_.push_back(anchorMoves->connect([this] { wake(); }));
        for (auto* signal : surroundings)
            if (signal) wakes_.push_back(signal->connect([this] { wake(); }));
    }
    wake();
}

void FollowClock::stop() {
    wakes_.clear();
    timer_.cancel();
    tick_ = nullptr;
}

void FollowClock::wake() {
    stillFor_ = 0;
    // A timer already pending is kept, so frequent signals reset the count without delaying the
    // next tick.
    if (tick_ && !timer_.pending()) timer_ = queue_.every(interval_, tolerance_, [this] { tick(); });
}

void FollowClock::tick() {
    const bool still = tick_();
    if (!rests_ || !still) {
        stillFor_ = 0;
        return;
    }
    stillFor_ += interval_;
    // Half an interval of slack absorbs rounding in the summed fractions.
    if (stillFor_ >= restAfterSeconds - interval_ / 2) timer_.cancel();
}

}  // namespace kettlemoor
