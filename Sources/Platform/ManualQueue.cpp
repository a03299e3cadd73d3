/*
 * Keeps posted, delayed and repeating calls in one list and runs them on the thread that calls
 * advance() or runPending(), in virtual time. New work enters through schedule(); runNextDueBy()
 * picks the earliest entry, moves the clock to its due time and calls it. The mutex is released
 * before work runs, so work may schedule more.
 */
#include "Platform/ManualQueue.hpp"

#include <algorithm>

namespace platform {

ManualQueue::ManualQueue() : mainThread_(std::this_thread::get_id()) {}

ManualQueue::~ManualQueue() {
    // Work freed here may post more as it goes (a connection that tells its peer it is gone):
    // each round frees what the one before left behind.
    for (;;) {
        // Swapped out so that the work is destroyed after the lock is released; a destructor that
        // posts would otherwise lock mutex_ twice.
        std::vector<Entry> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(entries_);
        }
        if (left.empty()) return;
    }
}

void ManualQueue::post(std::function<void()> work) {
    schedule(0, 0, std::move(work));
}

Cancellable ManualQueue::after(double seconds, std::function<void()> work) {
    return Cancellable(schedule(std::max(seconds, 0.0), 0, std::move(work)));
}

Cancellable ManualQueue::every(double interval, double /*tolerance*/, std::function<void()> work) {
    // A zero interval would make advance() spin at one instant forever.
    const double step = std::max(interval, 1e-3);
    return Cancellable(schedule(step, step, std::move(work)));
}

std::shared_ptr<CancelState> ManualQueue::schedule(double delay, double interval, std::function<void()> work) {
    auto state = std::make_shared<CancelState>();
    std::lock_guard lock(mutex_);
    entries_.push_back({clock_.now() + delay, nextOrder_++, interval, state,
                        std::make_shared<std::function<void()>>(std::move(work))});
    return state;
}

bool ManualQueue::runNextDueBy(double time) {
    Entry next;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](const Entry& e) { return e.state->cancelled(); });
        const auto earliest = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (earliest == entries_.end() || earliest->due > time) return false;
        // A copy, since work that schedules more may reallocate entries_.
        next = *earliest;
        if (next.interval > 0) {
            // Counted from the due time, so repeats keep their spacing; the new order number puts
            // this one behind entries already waiting for that instant.
            earliest->due += next.interval;
            earliest->order = nextOrder_++;
        } else {
            entries_.erase(earliest);
        }
    }
    if (next.due > clock_.now()) clock_.advance(next.due - clock_.now());
    if (next.interval == 0) next.state->markFinished();
    (*next.work)();
    return true;
}

// With only every(2) scheduled at time 0, advance(5 s) runs it at 2 and 4, then moves the clock to
// 5.
void ManualQueue::advance(std::chrono::duration<double> duration) {
    const double target = clock_.now() + std::max(duration.count(), 0.0);
    while (runNextDueBy(target)) {
    }
    if (target > clock_.now()) clock_.advance(target - clock_.now());
}

void ManualQueue::runPending() {
    while (runNextDueBy(clock_.now())) {
    }
}

std::size_t ManualQueue::scheduledCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.state->cancelled(); }));
}

}  // namespace platform
