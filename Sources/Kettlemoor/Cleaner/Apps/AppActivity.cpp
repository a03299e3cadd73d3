/*
 * Keeps a record of when each control group was last in front. watch() looks at a fixed interval
 * and passes what it finds to note(), which writes the record; use() turns the stored times into
 * idle seconds, and one mutex lets other threads read while the looks go on.
 */
#include "Kettlemoor/Cleaner/Apps/AppActivity.hpp"

#include <algorithm>

namespace kettlemoor {

AppActivity& AppActivity::shared() {
    static AppActivity activity;
    return activity;
}

void AppActivity::watch(platform::MainQueue& queue, FrontProcess front, GroupOf groupOf) {
    if (looks_.pending()) return;
    const auto look = [this, &queue, front = std::move(front), groupOf = std::move(groupOf)] {
        const auto pid = front();
        note(pid ? groupOf(*pid) : std::nullopt, queue.clock().now());
    };
    // The first look happens at once, so the watched time starts now and not one interval later.
    look();
    looks_ = queue.every(interval, 1, look);
}

void AppActivity::note(std::optional<std::string> group, double now) {
    std::lock_guard lock(mutex_);
    // Set by the first look even when it finds no group, as the watched time counts looks, not
    // finds.
    if (!start_) start_ = now;
    if (group) lastFront_[*group] = now;
    front_ = std::move(group);
}

// For example, with looks at 100 (A in front) and 105 (B in front), use(112) gives 12 seconds
// watched, A 7 seconds since it was in front and B 0. The max() keeps a `now` older than a look
// from giving negative times.
AppUse AppActivity::use(double now) const {
    std::lock_guard lock(mutex_);
    AppUse use;
    if (!start_) return use;
    use.watched = std::max(0.0, now - *start_);
    for (const auto& [group, seen] : lastFront_) {
        // The one in front at the last look is in use now.
        use.sinceFront.emplace(group, group == front_ ? 0.0 : std::max(0.0, now - seen));
    }
    return use;
}

std::optional<std::string> AppActivity::front() const {
    std::lock_guard lock(mutex_);
    return front_;
}

}  // namespace kettlemoor
