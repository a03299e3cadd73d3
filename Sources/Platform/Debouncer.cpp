#include "Platform/Debouncer.hpp"

namespace platform {

Debouncer::Debouncer(MainQueue& queue, double seconds, std::function<void()> work)
    : queue_(queue), seconds_(seconds), work_(std::move(work)) {}

void Debouncer::poke() {
    Cancellable previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(scheduled_, queue_.after(seconds_, [this] { work_(); }));
    }
    // previous cancels here, outside the lock.
}

void Debouncer::cancel() {
    Cancellable previous;
    std::lock_guard lock(mutex_);
    previous = std::move(scheduled_);
}

bool Debouncer::pending() const {
    std::lock_guard lock(mutex_);
    return scheduled_.pending();
}

}  // namespace platform
