/*
 * Checks that work given to the main queue, at once, after a delay or repeatedly, runs on the
 * thread that turns the Qt event loop, whichever thread handed it over. Nothing runs until the
 * test spins the loop. Delayed and repeating calls live through the handle they return, so the
 * tests keep it in a variable for as long as the call is wanted.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/qt/QtMainQueue.hpp"
#include "Support/QtCoreTestApp.hpp"

namespace {

// The base constructor body calls qtCoreTestApp(), but members are built before it, so the queue
// exists by then.
struct QtMainQueueFixture : ::testing::Test {
    QtMainQueueFixture() { qtCoreTestApp(); }
    platform::QtMainQueue queue;
};

}  // namespace

TEST_F(QtMainQueueFixture, WorkPostedFromOtherThreadsRunsOnTheMainThreadInOrder) {
    std::vector<int> order;
    bool allOnMain = true;
    std::thread poster([&] {
        EXPECT_FALSE(queue.isMainThread());
        for (int i = 0; i < 50; ++i)
            queue.post([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && queue.isMainThread() && QThread::currentThread() == qtCoreTestApp().thread();
            });
    });
    // The main thread is held here until the poster is done, so all 50 calls are waiting before
    // the first one can run.
    poster.join();
    spinUntil([&] { return order.size() == 50; });
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(queue.isMainThread());
}

TEST_F(QtMainQueueFixture, DelayedCallFiresAfterItsDelayAndACancelledOneNever) {
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 firedAt = -1;
    bool cancelledRan = false;
    auto delayed = queue.after(0.05, [&] { firedAt = elapsed.elapsed(); });
    // Due at 20 ms, before the 50 ms call, so once that one has run the cancelled call has had its
    // chance.
    auto cancelled = queue.after(0.02, [&] { cancelledRan = true; });
    cancelled.cancel();
    EXPECT_TRUE(delayed.pending());
    spinUntil([&] { return firedAt >= 0; });
    // One millisecond below the delay, because elapsed() counts whole milliseconds.
    EXPECT_GE(firedAt, 49);
    EXPECT_FALSE(delayed.pending());
    EXPECT_FALSE(cancelledRan) << "it was due before the delayed call, which has run";
}

TEST_F(QtMainQueueFixture, DelayedCallArmedFromAnotherThreadRunsOnTheMainThread) {
    std::atomic<bool> ranOnMain = false;
    platform::Cancellable handle;
    // The arming thread has ended before the wait begins, so the call cannot depend on that thread
    // or its event loop. The handle is stored outside the lambda to outlive it.
    std::thread([&] { handle = queue.after(0.01, [&] { ranOnMain = queue.isMainThread(); }); }).join();
    spinUntil([&] { return ranOnMain.load(); });
    EXPECT_TRUE(ranOnMain);
}

TEST_F(QtMainQueueFixture, RepeatingCallFiresUntilItsHandleIsDropped) {
    int ticks = 0;
    {
        auto repeating = queue.every(0.01, 0, [&] { ++ticks; });
        spinUntil([&] { return ticks >= 3; });
        EXPECT_GE(ticks, 3);
    }
    // Read after the handle has gone out of scope; any tick from here on would raise the count
    // above it.
    const int atDrop = ticks;
    bool later = false;
    auto laterCall = queue.after(0.06, [&] { later = true; });
    ASSERT_TRUE(spinUntil([&] { return later; }));
    EXPECT_EQ(ticks, atDrop) << "six ticks were due before the later call ran";
}

TEST_F(QtMainQueueFixture, ClockReadsTheSystemTime) {
    const auto since1970 = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    // The same clock read between two readings of it; a millisecond for the seconds' rounding.
    const double before = since1970();
    // The readings before and after bracket this one, so no assumption about the speed of the test
    // is needed.
    const double now = queue.clock().now();
    EXPECT_LE(before, now + 0.001);
    EXPECT_LE(now, since1970() + 0.001);
    EXPECT_GT(queue.clock().uptime(), 0.0);
}
