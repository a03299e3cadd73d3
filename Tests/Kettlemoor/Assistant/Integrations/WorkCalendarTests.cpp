/*
 * Checks when a moment counts as working time and which date key it gets. Both depend on the
 * calendar passed in, so the tests name their zones instead of using the machine's. Working time
 * needs a reminder switched on, a weekday that is no public holiday, and a minute inside the
 * schedule.
 */
#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Integrations/WorkCalendar.hpp"
#include "Kettlemoor/Drift/Day/DayCalendar.hpp"

namespace kettlemoor {
namespace {

constexpr double hour = 3600;
constexpr double holidayMonday = 1772377200;              // 2026-03-02 00:00 in Seoul
// The Monday before is a public holiday, so the ordinary workday cases start one week later.
constexpr double plainMonday = holidayMonday + 7 * 24 * hour;  // 2026-03-09

TEST(WorkCalendar, WorkingTimeIsAWorkdayBetweenStartAndEndWhileAReminderIsOn) {
    const auto seoul = dayCalendar::inZone("Asia/Seoul");
    WorkSchedule greeting;
    greeting.greet = {WorkSchedule::Greet::morning};
    WorkSchedule inverted = greeting;
    // Minutes since midnight: 1080 is 18:00 and 540 is 09:00, so this schedule starts after it
    // ends and has no working time.
    inverted.start = 1080;
    inverted.end = 540;
    struct Case {
        const char* name;
        // A reference is enough even for the temporary WorkSchedule{} below, since brace
        // initialisation keeps it alive as long as the array.
        const WorkSchedule& hours;
        double date;
        bool working;
    };
    const Case cases[] = {
        {"Monday 09:00", greeting, plainMonday + 9 * hour, true},
        {"Monday 17:59", greeting, plainMonday + 18 * hour - 60, true},
        {"Monday 18:00, the end minute", greeting, plainMonday + 18 * hour, false},
        {"Monday 08:59", greeting, plainMonday + 9 * hour - 60, false},
        {"a public holiday", greeting, holidayMonday + 10 * hour, false},
        {"Sunday", greeting, plainMonday - 14 * hour, false},
        {"no reminder on", WorkSchedule{}, plainMonday + 10 * hour, false},
        {"start after end", inverted, plainMonday + 10 * hour, false},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkCalendar::working(c.hours, c.date, *seoul), c.working) << c.name;
}

TEST(WorkCalendar, DayKeysFollowTheCalendarsZone) {
    const double seoulMarchFirst = holidayMonday - 12 * hour;  // 2026-03-01 12:00 in Seoul, 03:00 UTC
    EXPECT_EQ(WorkCalendar::day(seoulMarchFirst, *dayCalendar::inZone("Asia/Seoul")), "2026-03-01");
    EXPECT_EQ(WorkCalendar::day(holidayMonday - 60, *dayCalendar::inZone("Asia/Seoul")), "2026-03-01");
    // One minute before midnight in Seoul is 09:59 in New York, so both zones give 1 March here.
    EXPECT_EQ(WorkCalendar::day(holidayMonday - 60, *dayCalendar::inZone("America/New_York")), "2026-03-01");
    EXPECT_EQ(WorkCalendar::day(holidayMonday, *dayCalendar::inZone("Asia/Seoul")), "2026-03-02");
    // Pins the size of the holiday table, so adding or removing a date means changing this number
    // too.
    EXPECT_EQ(WorkCalendar::krHolidays().size(), 45u);
    EXPECT_TRUE(WorkCalendar::krHolidays().contains("2027-12-27"));
}

}  // namespace
}  // namespace kettlemoor
