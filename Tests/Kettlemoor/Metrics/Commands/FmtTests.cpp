/*
 * Pins the exact text Fmt gives for byte amounts, rates, time spans and won. Each table pairs a
 * call with its expected string, mostly on both sides of a unit change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"

using kettlemoor::Fmt;

TEST(Fmt, WritesEachAmountInItsUnitsWithThresholdsOnTheUnroundedValue) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The unit is picked before rounding, so a value just below a limit keeps the smaller unit:
    // 999'999'999'999 bytes print as 1000.0 GB, not 1.00 TB. mem counts in powers of 1024, disk,
    // size and rate in powers of 1000. Negative and NaN rates print as zero.
    const Case cases[] = {
        {Fmt::disk(0), "0.0 GB"},
        {Fmt::disk(500'107'862'016), "500.1 GB"},
        {Fmt::disk(999'999'999'999), "1000.0 GB"},
        {Fmt::disk(1'000'000'000'000), "1.00 TB"},
        {Fmt::mem(536'870'912), "512 MB"},
        {Fmt::mem(1'073'741'823), "1024 MB"},
        {Fmt::mem(1'073'741'824), "1.0 GB"},
        {Fmt::mem(17'179'869'184), "16.0 GB"},
        {Fmt::size(400'000), "0 MB"},
        {Fmt::size(999'999'999), "1000 MB"},
        {Fmt::size(1'000'000'000), "1.0 GB"},
        {Fmt::size(1'234'567'890), "1.2 GB"},
        {Fmt::rate(-5), "0.0 kB/s"},
        {Fmt::rate(NAN), "0.0 kB/s"},
        {Fmt::rate(1'500), "1.5 kB/s"},
        {Fmt::rate(999'999), "1000.0 kB/s"},
        {Fmt::rate(1'000'000), "1.0 MB/s"},
        {Fmt::rate(12'345'678), "12.3 MB/s"},
        {Fmt::rate(2'345'678'901), "2.3 GB/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Fmt, WritesMinutesAndUptimeInKoreanUnits) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // uptime cuts down to whole units and, from one day on, drops the minutes and a zero hour:
    // 89'999 s is a day and 3'599 s, so just 1일, while 266'460 s is 3 days, 2 hours and a dropped
    // minute. Below a day the zero minutes stay.
    const Case cases[] = {
        {Fmt::duration(59), "59분"},
        {Fmt::duration(60), "1시간 0분"},
        {Fmt::duration(125), "2시간 5분"},
        {Fmt::duration(-3), "-3분"},
        {Fmt::uptime(59.9), "0분"},
        {Fmt::uptime(3'599), "59분"},
        {Fmt::uptime(3'600), "1시간 0분"},
        {Fmt::uptime(86'399), "23시간 59분"},
        {Fmt::uptime(86'400), "1일"},
        {Fmt::uptime(89'999), "1일"},
        {Fmt::uptime(90'000), "1일 1시간"},
        {Fmt::uptime(266'460), "3일 2시간"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Fmt, GroupsWonInThreesAcrossTheWholeRange) {
    struct Case {
        std::int64_t amount;
        const char* expected;
    };
    // The minimum has no positive counterpart in int64, so its digits can't come from a plain
    // negation.
    const Case cases[] = {
        {0, "0원"},
        {1'234'567, "1,234,567원"},
        {-500, "-500원"},
        {999, "999원"},
        {1'000, "1,000원"},
        {-100'000, "-100,000원"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807원"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808원"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fmt::won(c.amount), c.expected) << c.amount;
}
