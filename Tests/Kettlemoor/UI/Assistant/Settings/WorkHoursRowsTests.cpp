/*
 * Checks the conversion between minutes of the day and points in time, then the work hours rows
 * that use it. The conversion tests name their zone and locale, while the row tests rely on
 * process-wide ICU defaults that their fixture sets to Seoul and Korean and later puts back. Rows
 * write through to the assistant settings, and the tests read the result there or count labels on
 * a freshly built page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "../../Components/SheetHost.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "Kettlemoor/UI/Assistant/Settings/WorkHoursRows.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using Greet = WorkSchedule::Greet;
using settingspage::PageWorld;

// 2026-03-08 is the day New York's clocks jump from 02:00 to 03:00; 2026-11-01 the day 01:00 to
// 02:00 comes twice.
constexpr double springForwardNoonUTC = 1772971200;  // 2026-03-08T12:00:00Z
constexpr double fallBackNoonUTC = 1793534400;       // 2026-11-01T12:00:00Z

// The date comes from now as seen in the given zone, and valid minutes run from 0 to 1439. The
// repeated 01:30 in New York is first 05:30Z, the expected value, and comes again 3600 seconds
// later.
TEST(TimeOfDay, PutsMinutesOnTheSameDayAndSkipsOrRepeatsAsTheClockDoes) {
    struct Case {
        const char* name;
        int minutes;
        double now;
        const char* zone;
        std::optional<double> date;
    };
    const Case cases[] = {
        {"noon in Seoul", 720, springForwardNoonUTC, "Asia/Seoul", 1772938800},            // 03:00Z
        {"a skipped 02:30 becomes 03:00, the next time that exists", 150, springForwardNoonUTC, "America/New_York",
         1772953200},
        {"a repeated 01:30 is the first one", 90, fallBackNoonUTC, "America/New_York", 1793511000},
        {"one minute before midnight", 1439, springForwardNoonUTC, "UTC", 1773014340},
        {"past the day", 1440, springForwardNoonUTC, "UTC", std::nullopt},
        {"before the day", -1, springForwardNoonUTC, "UTC", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeOfDay::date(c.minutes, c.now, c.zone), c.date) << c.name;
}

TEST(TimeOfDay, ReadsOnlyTheHourAndTheMinute) {
    EXPECT_EQ(TimeOfDay::minutes(1772994645, "UTC"), 18 * 60 + 30) << "18:30:45";
    // Seoul is nine hours ahead: 18:30 plus 9 hours is 27:30, which wraps to 03:30, or 210
    // minutes.
    EXPECT_EQ(TimeOfDay::minutes(1772994645, "Asia/Seoul"), 3 * 60 + 30) << "the next day's 03:30:45";
}

TEST(TimeOfDay, KoreanWeekdaysAndShortTimes) {
    const auto symbols = TimeOfDay::weekdaySymbols("ko_KR");
    // The symbols start with Sunday, unlike the rows, which put Monday first.
    EXPECT_EQ(std::vector<std::string>(symbols.begin(), symbols.end()),
              (std::vector<std::string>{"일", "월", "화", "수", "목", "금", "토"}));
    EXPECT_EQ(TimeOfDay::shortTime(1772938800 + 3 * 3600, "ko_KR", "Asia/Seoul"), "오후 3:00");
}

struct WorkHours : ::testing::Test, PageWorld {
    WorkHoursRows rows{state};
    // Read by the member initialiser, before the constructor body replaces the default.
    // createDefault returns a copy the caller owns, and the destructor gives that ownership back
    // through adoptDefault, so it must not be deleted here.
    icu::TimeZone* previousZone = icu::TimeZone::createDefault();
    icu::Locale previousLocale = icu::Locale::getDefault();

    // The user's calendar: Korean, in Seoul.
    WorkHours() {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Seoul"));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("ko_KR"), status);
        // Noon UTC is 21:00 in Seoul on the same date, so times picked by the rows fall on 8
        // March.
        queue.clock().setNow(springForwardNoonUTC);
    }
    ~WorkHours() override {
        icu::TimeZone::adoptDefault(previousZone);
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previousLocale, status);
    }

    std::vector<std::string> labels() {
        sheettest::SheetHost page([this] { return rows.body(); });
        return hostlabels::labels(page.host);
    }
    long count(const std::string& label) {
        const auto all = labels();
        return std::count(all.begin(), all.end(), label);
    }
};

TEST_F(WorkHours, ShowTimesAndWeekdaysOnlyForTheRemindersThatAreOn) {
    EXPECT_EQ(count("점심시간 알림"), 2) << "the row's text and its switch, no time picker";
    EXPECT_EQ(count("월"), 0);

    rows.setGreet(Greet::lunch, true);
    EXPECT_EQ(assistant.workHours.get().greet, std::set<Greet>{Greet::lunch});
    EXPECT_EQ(count("점심시간 알림"), 4) << "text, the picker's hour and minute, switch";
    EXPECT_EQ(TimeOfDay::minutes(rows.timeBinding(Greet::lunch).get()), 720);
    EXPECT_EQ(count("월"), 1);

    rows.setGreet(Greet::lunch, false);
    EXPECT_EQ(count("월"), 0);
    EXPECT_EQ(assistant.workHours.get().lunch, 720) << "the time is kept";
}

TEST_F(WorkHours, PickingATimeStoresItsHourAndMinute) {
    const auto leave = rows.timeBinding(Greet::leave);
    // 18:30 is minute 1110; the 45 extra seconds must be dropped when the time is stored.
    leave.set(*TimeOfDay::date(18 * 60 + 30, queue.clock().now()) + 45);
    EXPECT_EQ(assistant.workHours.get().end, 1110);
    EXPECT_EQ(store->data("assistant.workHours").has_value(), true);

    auto odd = assistant.workHours.get();
    // 2000 lies beyond 1439, so it has no point in time on this day and the picker needs a
    // fallback.
    odd.start = 2000;
    assistant.workHours.set(odd);
    EXPECT_EQ(rows.timeBinding(Greet::morning).get(), queue.clock().now()) << "no time of day: now";
}

TEST_F(WorkHours, WeekdaysRunFromMondayToSundayAndToggleTheirNumber) {
    rows.setGreet(Greet::morning, true);
    const auto all = labels();
    std::vector<std::string> days;
    for (const auto& label : all) {
        // A Hangul syllable takes three bytes in UTF-8, so the size test keeps one-syllable labels
        // and the search then keeps those that name a weekday.
        if (label.size() == 3 && std::string("일월화수목금토").find(label) != std::string::npos) days.push_back(label);
    }
    EXPECT_EQ(days, (std::vector<std::string>{"월", "화", "수", "목", "금", "토", "일"}));

    // A toggle flips membership: day 1 was not in the set and joins it, day 2 was and leaves.
    rows.toggleDay(1);
    rows.toggleDay(2);
    EXPECT_EQ(assistant.workHours.get().days, (std::set<int>{1, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace kettlemoor
