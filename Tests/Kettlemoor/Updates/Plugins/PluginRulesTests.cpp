/*
 * Checks that one instant is given the date of whichever calendar is passed in.
 */
#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"

using namespace kettlemoor;

TEST(PluginRulesDay, NamesTheDayInTheCalendarsTimeZone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone, so the test must not delete it.
    icu::GregorianCalendar seoul(icu::TimeZone::createTimeZone("Asia/Seoul"), status);
    icu::GregorianCalendar london(icu::TimeZone::createTimeZone("Europe/London"), status);
    // ICU calls do nothing once status holds an error, so one check covers both calendars.
    ASSERT_TRUE(U_SUCCESS(status));
    // 2026-03-06 22:30 UTC: already the seventh in Seoul.
    const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1772836200));
    // Seoul is nine hours ahead, so 22:30 becomes 07:30 the next day. London is on UTC in early
    // March.
    EXPECT_EQ(PluginRules::day(instant, seoul), "2026-03-07");
    EXPECT_EQ(PluginRules::day(instant, london), "2026-03-06");
}
