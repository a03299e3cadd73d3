#pragma once

#include <atomic>
#include <functional>

#include "Platform/Signal.hpp"

namespace kettlemoor {

// One source of the inbox turned on and off by its switch in the inbox settings. Each change of
// what is wanted is followed, on background work, by one run of `apply`, which reads wanted()
// then: the last run leaves the source as the switch stands, in whatever order the work runs.
// want and wanted may be called from any thread; follow and stop only on the main thread.
class SourceSwitch {
public:
    using Background = std::function<void(std::function<void()>)>;

    SourceSwitch(Background background, std::function<void()> apply);

    // Follows the switch from now on, starting at once when it is on now.
    void follow(platform::Signal<bool>& switched, bool onNow);
    // Stops following the switch.
    void stop() { switched_.cancel(); }
    void want(bool on);
    bool wanted() const { return wanted_; }

private:
    Background background_;
    std::function<void()> apply_;
    std::atomic<bool> wanted_ = false;
    platform::Subscription switched_;
};

}  // namespace kettlemoor
