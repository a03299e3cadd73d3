/*
 * Checks that the pool runs work off the calling thread, hands results back through the main
 * queue, and is waited for at the program's end. Results arrive only when a test runs its manual
 * queue, which lets a test hold a finished result undelivered. Waits on other threads are polled
 * with a time limit, so a broken pool fails a test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "Platform/ManualQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace {

// Runs the queue until done() or a generous limit, for work finishing on another thread.
template <class Done>
void runUntil(platform::ManualQueue& queue, Done done) {
    // The steady clock is used so that a change of the system time can't shorten or stretch the
    // limit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(WorkerPool, RunsWorkInTheBackgroundAndDeliversTheResultOnTheMainThread) {
    platform::ManualQueue queue;
    platform::WorkerPool pool(2);
    std::thread::id workedOn;
    std::optional<int> delivered;
    bool deliveredOnMain = false;
    // The handle must stay in scope until delivery, since destroying it cancels the result.
    auto handle = pool.runThen(
        queue, [&] { workedOn = std::this_thread::get_id(); return 42; },
        [&](int result) { delivered = result; deliveredOnMain = queue.isMainThread(); });
    runUntil(queue, [&] { return delivered.has_value(); });
    EXPECT_EQ(delivered, 42);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_NE(workedOn, std::this_thread::get_id());
    EXPECT_FALSE(handle.pending());
}

TEST(WorkerPool, ACancelledHandleNeverDelivers) {
    platform::ManualQueue queue;
    platform::WorkerPool pool(1);
    bool delivered = false;
    {
        auto handle = pool.runThen(queue, [] {}, [&] { delivered = true; });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Waits without running the queue, so the result is posted but not yet delivered when the
        // handle goes out of scope.
        while (queue.scheduledCount() == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(queue.scheduledCount(), 1u);  // the result is on its way to the main thread
    }
    queue.runPending();
    EXPECT_FALSE(delivered);
}

TEST(WorkerPool, WorkThatThrowsDoesNotStopThePool) {
    // With a single thread, the second work can run only if that thread survives the exception.
    platform::WorkerPool pool(1);
    std::atomic<int> done = 0;
    pool.run([] { throw std::runtime_error("broken"); });
    pool.run([&] { ++done; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (done == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(done, 1);
}

namespace platform {

// The program's end waits for queued and running work, which may still post to the main queue,
// and no longer once it is done.
TEST(WorkerPool, TheProgramsEndWaitsForItsWork) {
    // One thread keeps the second work queued behind the first, so the end has both running and
    // queued work to wait for.
    WorkerPool pool(1);
    std::atomic<bool> release = false;
    std::atomic<int> done = 0;
    pool.run([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++done;
    });
    pool.run([&] { ++done; });
    // The first work is still held by the flag, so 50 milliseconds pass and finish() reports that
    // work remains.
    EXPECT_FALSE(ProgramEnd::finish(std::chrono::milliseconds(50), [] {}));
    release = true;
    EXPECT_TRUE(ProgramEnd::finish(std::chrono::seconds(10), [] {}));
    EXPECT_EQ(done, 2);
    ProgramEnd::resetForTesting();
}

}  // namespace platform
