#include "Platform/Timer.hpp"

namespace platform {

void Timer::start(double interval, double tolerance, std::function<void()> work) {
    *work_ = std::make_shared<const std::function<void()>>(std::move(work));
    if (running() && interval == interval_) return;
    interval_ = interval;
    scheduled_ = queue_.every(interval, tolerance, [slot = work_] {
        const Work current = *slot;  // keeps this work alive should it replace itself
        (*current)();
    });
}

void Timer::stop() {
    scheduled_.cancel();
}

}  // namespace platform
