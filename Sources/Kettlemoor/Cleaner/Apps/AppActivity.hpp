#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Which application the user works in: the control group of the active window's process, looked
// at every few seconds from the start of the watch. The cleaner's idle times count from what it
// saw; before the watch starts, or where no window says its process, nothing is seen and no
// application counts as unused.
class AppActivity {
public:
    static AppActivity& shared();

    // The process of the active window now, when there is one that says.
    using FrontProcess = std::function<std::optional<std::int32_t>()>;
    // The control group of a process.
    using GroupOf = std::function<std::optional<std::string>(std::int32_t)>;

    // Starts looking on the queue's clock; a second call does nothing.
    void watch(platform::MainQueue& queue, FrontProcess front, GroupOf groupOf);
    // One look: the group in front at `now` (none when no window or no process says).
    void note(std::optional<std::string> group, double now);

    // What was seen up to `now`.
    AppUse use(double now) const;
    // The group that was in front at the last look.
    std::optional<std::string> front() const;

    static constexpr double interval = 5;

private:
    mutable std::mutex mutex_;  // the cleaner reads from its worker
    std::optional<double> start_;
    std::map<std::string, double, std::less<>> lastFront_;
    std::optional<std::string> front_;
    platform::Cancellable looks_;
};

}  // namespace kettlemoor
