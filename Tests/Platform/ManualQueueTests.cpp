/*
 * Checks how a queue with a virtual clock orders, repeats, cancels and frees the work given to it.
 * A test schedules calls with post, after or every, then drives the queue with advance or
 * runPending and looks at what ran; the last test just destroys the queue. The handles that after
 * and every return are kept in locals, because dropping one cancels its call.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/ManualQueue.hpp"

using namespace std::chrono_literals;
using platform::Cancellable;
using platform::ManualQueue;

namespace {

// Records what ran and at which virtual time, relative to the queue's start.
struct Log {
    explicit Log(ManualQueue& q) : queue(q), start(q.clock().now()) {}
    std::function<void()> entry(std::string name) {
        return [this, name] { lines.push_back(name + "@" + std::to_string(queue.clock().now() - start)); };
    }
    ManualQueue& queue;
    double start;
    std::vector<std::string> lines;
};

}  // namespace

TEST(ManualQueue, RunsDelayedWorkInTimeOrderAtItsOwnVirtualTime) {
    ManualQueue queue;
    Log log(queue);
    auto late = queue.after(3, log.entry("late"));
    auto early = queue.after(1, log.entry("early"));
    auto tie = queue.after(1, log.entry("tie"));  // same time: the order of scheduling
    queue.post(log.entry("posted"));

    queue.advance(2s);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"posted@0.000000", "early@1.000000", "tie@1.000000"}));
    // The clock ends at the full time asked for, not at 1, where the last call ran.
    EXPECT_DOUBLE_EQ(queue.clock().now() - log.start, 2);
    EXPECT_TRUE(late.pending());
    EXPECT_FALSE(early.pending());

    queue.advance(1s);
    EXPECT_EQ(log.lines.back(), "late@3.000000");
}

TEST(ManualQueue, RunsWorkScheduledWhileAdvancingWhenItFallsDue) {
    ManualQueue queue;
    Log log(queue);
    // Lives outside the callback, since a handle local to it would be dropped on return and cancel
    // the call.
    Cancellable second;
    auto first = queue.after(1, [&] {
        log.entry("first")();
        queue.post(log.entry("posted-by-first"));
        second = queue.after(2, log.entry("second"));
    });
    queue.advance(5s);
    // The delay of 2 counts from the virtual time at which "first" ran, so 1 + 2 = 3.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first@1.000000", "posted-by-first@1.000000", "second@3.000000"}));
}

TEST(ManualQueue, CancelledAndDroppedCallsNeverRun) {
    ManualQueue queue;
    int runs = 0;
    auto cancelled = queue.after(1, [&] { ++runs; });
    cancelled.cancel();
    { auto dropped = queue.after(1, [&] { ++runs; }); }
    auto replaced = queue.after(1, [&] { ++runs; });
    replaced = queue.after(10, [&] { runs += 100; });  // assigning cancels the call it held
    auto moved = queue.after(1, [&] { ++runs; });
    // Moving hands the waiting call to the new handle, so cancelling that one stops it.
    Cancellable owner = std::move(moved);
    owner.cancel();

    queue.advance(5s);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(cancelled.pending());
    // Left over is the replacement due at 10, beyond the advance to 5; cancelled calls are no
    // longer counted.
    EXPECT_EQ(queue.scheduledCount(), 1u);
}

TEST(ManualQueue, RepeatingCallFiresAtItsIntervalUntilCancelled) {
    ManualQueue queue;
    Log log(queue);
    auto repeating = queue.every(2, 0.1, log.entry("tick"));
    queue.advance(7s);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tick@2.000000", "tick@4.000000", "tick@6.000000"}));
    // Unlike a one-shot call, a repeating one stays pending after it has fired.
    EXPECT_TRUE(repeating.pending());

    repeating.cancel();
    queue.advance(10s);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(ManualQueue, RepeatingCallMayCancelItselfWhileRunning) {
    ManualQueue queue;
    int runs = 0;
    Cancellable repeating;
    repeating = queue.every(1, 0, [&] {
        // Ten intervals fit into the advance, so a count of 2 shows that the cancel took hold from
        // inside the call.
        if (++runs == 2) repeating.cancel();
    });
    queue.advance(10s);
    EXPECT_EQ(runs, 2);
}

TEST(ManualQueue, RunPendingRunsOnlyWhatIsDueNowIncludingWhatItPosts) {
    ManualQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(2); });
    });
    auto later = queue.after(0.5, [&] { order.push_back(3); });
    queue.runPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ManualQueue, PostFromAnotherThreadRunsOnTheMainThread) {
    ManualQueue queue;
    // Needs no lock although four threads post: the calls that write to it run later, inside
    // runPending on this thread.
    std::vector<bool> onMain;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            EXPECT_FALSE(queue.isMainThread());
            for (int k = 0; k < 100; ++k) queue.post([&] { onMain.push_back(queue.isMainThread()); });
        });
    for (auto& t : threads) t.join();
    queue.runPending();
    ASSERT_EQ(onMain.size(), 400u);
    EXPECT_EQ(std::count(onMain.begin(), onMain.end(), true), 400);
}

TEST(ManualQueue, WorkThatPostsMoreAsItIsFreedIsFreedWithTheQueue) {
    auto freed = std::make_shared<int>(0);
    {
        ManualQueue queue;
        std::shared_ptr<void> inner(nullptr, [freed](void*) { ++*freed; });
        // A shared_ptr made from nullptr with a deleter still runs that deleter, so releasing
        // outer posts another call.
        std::shared_ptr<void> outer(nullptr, [&queue, inner](void*) { queue.post([inner] {}); });
        queue.post([outer] {});
        // From here the queued call alone keeps outer alive, and outer's deleter keeps inner.
        // Destroying the queue therefore triggers a post in the middle of its cleanup, and freed
        // reaches 1 only if that late call is freed too.
        inner.reset();
        outer.reset();
    }
    EXPECT_EQ(*freed, 1);
}
