#pragma once

#include <functional>
#include <mutex>
#include <optional>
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
    // The longest a save waits while pokes go on.
    static constexpr double longestSave = 1.0;

    struct Timing {
        double seconds = defaultDelay;
        // When above zero: the call comes at most this long after the first poke of a burst,
        // however long the pokes go on.
        double longest = 0;
        // The program's end (ProgramEnd::stopping) runs a pending call at once.
        bool flushAtEnd = false;
    };
    // What a debounced save takes: what was put off is written while input goes on, and by the end.
    static Timing save(double seconds = defaultDelay) { return {seconds, longestSave, true}; }

    Debouncer(MainQueue& queue, std::function<void()> work) : Debouncer(queue, defaultDelay, std::move(work)) {}
    Debouncer(MainQueue& queue, double seconds, std::function<void()> work)
        : Debouncer(queue, Timing{.seconds = seconds}, std::move(work)) {}
    Debouncer(MainQueue& queue, Timing timing, std::function<void()> work);
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void poke();
    void cancel();
    bool pending() const;
    // Runs a pending call now, on the calling thread; nothing when none is pending.
    void flush();

    // Pokes on every emission of signal, for as long as this debouncer lives: several watched
    // signals merge into one debounced call.
    template <class... Args>
    void watch(Signal<Args...>& signal) {
        auto subscription = signal.connect([this](Args...) { poke(); });
        std::lock_guard lock(mutex_);
        subscriptions_.push_back(std::move(subscription));
    }

private:
    void run();

    MainQueue& queue_;
    Timing timing_;
    std::function<void()> work_;
    mutable std::mutex mutex_;
    Cancellable scheduled_;
    std::optional<double> burstSince_;  // the uptime of the burst's first poke while one is pending
    std::vector<Subscription> subscriptions_;
    Subscription ending_;
};

}  // namespace platform
