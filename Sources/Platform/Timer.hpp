#pragma once

#include <functional>
#include <memory>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace platform {

// A repeating timer for owners that re-arm it often: starting it again with the interval it
// already runs at keeps the current schedule (only the work is replaced), so a caller that
// restarts it on every update does not keep pushing the next call away.
class Timer {
public:
    explicit Timer(MainQueue& queue) : queue_(queue) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(double interval, double tolerance, std::function<void()> work);
    void stop();
    bool running() const { return scheduled_.pending(); }
    double interval() const { return interval_; }

private:
    MainQueue& queue_;
    double interval_ = 0;
    // The scheduled call reads the current work through this slot, so start() can replace the
    // work, even from inside it, without touching the schedule.
    using Work = std::shared_ptr<const std::function<void()>>;
    std::shared_ptr<Work> work_ = std::make_shared<Work>();
    Cancellable scheduled_;
};

}  // namespace platform
