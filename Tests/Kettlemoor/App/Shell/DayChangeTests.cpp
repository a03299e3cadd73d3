/*
 * Moves a manual clock across midnight and counts how often DayChange announces a new day, once in
 * ordinary running and once after a jump of the clock.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/App/Shell/DayChange.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;
using std::chrono::duration;

TEST(DayChange, AnnouncesEachLocalMidnightOnce) {
    platform::ManualQueue queue;
    const double midnight = DayChange::nextMidnight(queue.clock().now());
    // Seconds from midnight after each step: 10 before, 1 before, 2 past, then 1 before the next
    // one and 3 past it, on a day of 24 hours.
    queue.clock().setNow(midnight - 10);
    DayChange day(queue);
    int turns = 0;
    const auto watching = day.changed.connect([&] { ++turns; });

    queue.advance(duration<double>(9));
    EXPECT_EQ(turns, 0);
    queue.advance(duration<double>(3));
    EXPECT_EQ(turns, 1);
    queue.advance(duration<double>(86'400 - 3));
    EXPECT_EQ(turns, 1) << "not before the next midnight";
    queue.advance(duration<double>(4));
    EXPECT_EQ(turns, 2);
}

TEST(DayChange, RearmingAimsAtTheNextMidnightOfTheWallClock) {
    platform::ManualQueue queue;
    DayChange day(queue);
    int turns = 0;
    const auto watching = day.changed.connect([&] { ++turns; });

    // The wall clock jumps to just before midnight (a sleep the queue's timer did not see).
    queue.clock().setNow(DayChange::nextMidnight(queue.clock().now()) - 5);
    // The timer set at construction still counts the old, longer wait. Setting it again aims at
    // the midnight 5 seconds off, which the 7 seconds below pass.
    day.rearm();
    queue.advance(duration<double>(7));
    EXPECT_EQ(turns, 1);
}
