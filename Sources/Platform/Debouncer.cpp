/*
 * Each poke replaces the scheduled run with a later one, so a burst ends in a single call to
 * work_. mutex_ guards the schedule and the burst's start, and work_ runs with it released, so the
 * work may itself poke or cancel.
 */
#include "Platform/Debouncer.hpp"

#include <algorithm>

#include "Platform/ProgramEnd.hpp"

namespace platform {

Debouncer::Debouncer(MainQueue& queue, Timing timing, std::function<void()> work)
    : queue_(queue), timing_(timing), work_(std::move(work)) {
    if (timing_.flushAtEnd) ending_ = ProgramEnd::stopping().connect([this] { flush(); });
}

void Debouncer::poke() {
    Cancellable previous;
    {
        std::lock_guard lock(mutex_);
        double delay = timing_.seconds;
        if (timing_.longest > 0) {
            const double now = queue_.clock().uptime();
            if (!burstSince_ || !scheduled_.pending()) burstSince_ = now;
            // With seconds 0.15 and longest 1.0, a burst begun at 10.0 and poked at 10.95 waits
            // only 0.05.
            delay = std::clamp(*burstSince_ + timing_.longest - now, 0.0, delay);
        }
        previous = std::exchange(scheduled_, queue_.after(delay, [this] { run(); }));
    }
    // previous cancels here, outside the lock.
}

void Debouncer::cancel() {
    // Declared before the lock, so it is destroyed after the unlock.
    Cancellable previous;
    std::lock_guard lock(mutex_);
    previous = std::move(scheduled_);
    burstSince_.reset();
}

bool Debouncer::pending() const {
    std::lock_guard lock(mutex_);
    return scheduled_.pending();
}

void Debouncer::flush() {
    {
        Cancellable previous;
        std::lock_guard lock(mutex_);
        if (!scheduled_.pending()) return;
        previous = std::move(scheduled_);
    }
    run();
}

void Debouncer::run() {
    {
        std::lock_guard lock(mutex_);
        burstSince_.reset();
    }
    work_();
}

}  // namespace platform
