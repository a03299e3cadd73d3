/*
 * Drives a repeating timer on a manually advanced queue, so seconds pass without waiting and
 * firing times are exact. The tests start, restart, stop or destroy the timer between advances,
 * then check which work ran and when.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManualQueue.hpp"
#include "Platform/Timer.hpp"

using namespace std::chrono_literals;

namespace {

struct TimerFixture : ::testing::Test {
    // The timer is built on the queue, so the queue is declared first and destroyed last.
    platform::ManualQueue queue;
    platform::Timer timer{queue};
    std::vector<double> fired;
    double start = queue.clock().now();
    std::function<void()> record(int tag) {
        // Packs the tag and the elapsed seconds into one number: 2010 is work 2 at 10 seconds.
        // Elapsed time must stay below 1000 for this to be readable.
        return [this, tag] { fired.push_back(tag * 1000 + (queue.clock().now() - start)); };
    }
};

}  // namespace

TEST_F(TimerFixture, RestartWithTheSameIntervalKeepsTheScheduleAndTakesTheNewWork) {
    timer.start(10, 1, record(1));
    queue.advance(7s);
    timer.start(10, 1, record(2));  // a later update asks for the same interval
    queue.advance(3s);
    EXPECT_EQ(fired, (std::vector<double>{2010}));  // fired at 10, not pushed to 17, with the new work
    EXPECT_TRUE(timer.running());
    EXPECT_DOUBLE_EQ(timer.interval(), 10);
}

TEST_F(TimerFixture, RestartWithAnotherIntervalReschedulesFromNow) {
    timer.start(10, 1, record(1));
    queue.advance(7s);
    timer.start(5, 0.5, record(1));
    queue.advance(6s);
    // Restarted at 7 with interval 5, it fires at 12. The clock reads 12 during the call although
    // the advance runs on to 13.
    EXPECT_EQ(fired, (std::vector<double>{1012}));
    EXPECT_DOUBLE_EQ(timer.interval(), 5);
}

TEST_F(TimerFixture, StopEndsTheCallsAndAStartAfterItBeginsAFreshSchedule) {
    timer.start(10, 1, record(1));
    queue.advance(4s);
    timer.stop();
    EXPECT_FALSE(timer.running());
    queue.advance(10s);
    EXPECT_TRUE(fired.empty());
    timer.start(10, 1, record(1));
    queue.advance(10s);
    // The second start came at 14, so the first call is at 24.
    EXPECT_EQ(fired, (std::vector<double>{1024}));
}

TEST_F(TimerFixture, WorkMayRestartItsOwnTimer) {
    int runs = 0;
    std::function<void()> tick = [&] {
        ++runs;
        timer.start(1, 0, tick);  // replaces the running work with a copy of itself
    };
    timer.start(1, 0, tick);
    queue.advance(3s);
    EXPECT_EQ(runs, 3);
}

TEST(Timer, DestroyingTheTimerEndsItsCalls) {
    platform::ManualQueue queue;
    int runs = 0;
    {
        platform::Timer timer(queue);
        timer.start(1, 0, [&] { ++runs; });
    }
    queue.advance(5s);
    EXPECT_EQ(runs, 0);
}
