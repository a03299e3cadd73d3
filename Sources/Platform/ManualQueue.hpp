#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"

namespace platform {

// A main queue on virtual time for tests: nothing runs until the test calls runPending() or
// advance(). Deterministic and single-threaded; post() from another thread is safe, and the
// thread that made the queue counts as its main thread.
class ManualQueue final : public MainQueue {
public:
    ManualQueue();
    ~ManualQueue() override;

    void post(std::function<void()> work) override;
    [[nodiscard]] Cancellable after(double seconds, std::function<void()> work) override;
    [[nodiscard]] Cancellable every(double interval, double tolerance,
                                    std::function<void()> work) override;
    const ManualClock& clock() const override { return clock_; }
    ManualClock& clock() { return clock_; }
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    // Runs everything due by now + duration in time order, each at its own virtual time,
    // including work scheduled while advancing; the clock ends at now + duration.
    void advance(std::chrono::duration<double> duration);
    // Runs everything due now, including work it posts.
    void runPending();
    // Calls waiting to run (cancelled ones not counted).
    std::size_t scheduledCount() const;

private:
    struct Entry {
        double due;
        std::uint64_t order;
        double interval;  // 0 for a one-shot call
        std::shared_ptr<CancelState> state;
        std::shared_ptr<std::function<void()>> work;
    };
    std::shared_ptr<CancelState> schedule(double delay, double interval, std::function<void()> work);
    bool runNextDueBy(double time);

    ManualClock clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace platform
