#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace platform {

// Merges a burst of pokes into one call, `seconds` after the last poke, on the queue's thread.
// poke() may be called from any thread. Destroying the debouncer drops a pending call.
class Debouncer {
public:
    static constexpr double defaultDelay = 0.15;

    Debouncer(MainQueue& queue, std::function<void()> work) : Debouncer(queue, defaultDelay, std::move(work)) {}
    Debouncer(MainQueue& queue, double seconds, std::function<void()> work);
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void poke();
    void cancel();
    bool pending() const;

    // Pokes on every emission of signal, for as long as this debouncer lives: several watched
    // signals merge into one debounced call.
    template <class... Args>
    void watch(Signal<Args...>& signal) {
        auto subscription = signal.connect([this](Args...) { poke(); });
        std::lock_guard lock(mutex_);
        subscriptions_.push_back(std::move(subscription));
    }

private:
    MainQueue& queue_;
    double seconds_;
    std::function<void()> work_;
    mutable std::mutex mutex_;
    Cancellable scheduled_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace platform
