/*
 * Checks the arithmetic behind a focus session with plain numbers for time, so no clock or queue
 * is needed. Elapsed time is the time since the start less the paused time, and the same elapsed
 * seconds feed both the clock text and the mood line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/App/Focus/FocusSession.hpp"

using kettlemoor::FocusSession;

TEST(FocusSession, ClockText) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded (59.9 gives 00:59), and negative or NaN input counts as
    // zero. The huge value is capped at 1e15 seconds, which is 277777777777 hours, 46 minutes and
    // 40 seconds.
    const Case cases[] = {
        {0, "00:00"},       {-5, "00:00"},     {NAN, "00:00"},         {59.9, "00:59"},   {65, "01:05"},
        {3599, "59:59"},    {3600, "1:00:00"}, {36'000 + 61, "10:01:01"}, {1e300, "277777777777:46:40"},
    };
    for (const auto& c : cases) EXPECT_EQ(FocusSession::clock(c.seconds), c.text) << c.seconds;
}

TEST(FocusSession, ElapsedStandsStillWhilePausedAndNeverGoesNegative) {
    FocusSession s{1000, std::nullopt, 0};
    EXPECT_DOUBLE_EQ(s.elapsed(1065), 65);
    EXPECT_DOUBLE_EQ(s.elapsed(900), 0) << "a clock set back";
    s.pause(1065);
    s.pause(1070);  // already paused: the first pause time stays
    EXPECT_DOUBLE_EQ(s.elapsed(5000), 65);
    // Resuming adds 1165 - 1065 = 100 to the paused total, so at 1170 the elapsed time is 1170 -
    // 1000 - 100 = 70.
    s.resume(1165);
    EXPECT_FALSE(s.paused());
    EXPECT_DOUBLE_EQ(s.pausedTotal, 100);
    EXPECT_DOUBLE_EQ(s.elapsed(1170), 70);
    s.pause(1200);
    s.resume(1100);  // the clock went back during the pause: the pause counts as nothing
    EXPECT_DOUBLE_EQ(s.pausedTotal, 100);
}

TEST(FocusSession, MoodLineByPauseHourAndElapsedTime) {
    struct Case {
        double elapsed;
        int hour;
        bool paused;
        bool polite;
        const char* line;
    };
    // The first rule that fits wins: a pause beats the night hours, and those beat elapsed time.
    // The morning line needs less than 300 seconds as well as the hour, so 299 at 6 gets it and
    // 300 at 7 does not.
    const Case cases[] = {
        {3000, 2, true, false, "잠깐 쉬는 중 ☕"},
        {3000, 4, false, false, "늦은 밤 집중 🌙"},
        {0, 23, false, true, "늦은 밤 집중 🌙"},
        {0, 5, false, false, "시작이 반!"},
        {299, 6, false, false, "아침 집중 ☀️"},
        {0, 8, false, false, "아침 집중 ☀️"},
        {0, 9, false, false, "시작이 반!"},
        {300, 7, false, false, "집중 시작!"},
        {20 * 60 - 1, 14, false, false, "집중 시작!"},
        {20 * 60, 14, false, false, "몰입 중이야 ✨"},
        {20 * 60, 14, false, true, "몰입 중이에요 ✨"},
        {45 * 60, 14, false, false, "대단해, 오래 버텼어!"},
        {45 * 60, 22, false, true, "대단해요, 오래 버텼어요!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusSession::mood(c.elapsed, c.hour, c.paused, c.polite), c.line) << c.elapsed << " at " << c.hour;
    }
}
