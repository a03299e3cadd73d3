/*
 * Tests the focus tab in two layers. The first works without a page: the countdown text and
 * FocusGrass, which turns a pet's focus log and today's count into a grid of twelve weeks with a
 * week total and a best day. The second hosts the page and drives sessions through presses, state
 * changes and virtual time. Dates are day numbers around one fixed week, from kMonday to kSunday,
 * so each expected cell can be worked out by adding days.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/UI/PetHome/FocusGrass.hpp"
#include "PetHomeFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;

namespace {

// Day 20'454 is Thursday, 2026-01-01.
constexpr std::int64_t kMonday = 20'458;  // 2026-01-05
constexpr std::int64_t kSunday = 20'464;  // 2026-01-11

// Past days go into the log, while today's count goes into the state's own day, because the grid
// takes today from there. A count of zero leaves no entry at all.
PetState petOn(std::int64_t today, std::map<std::int64_t, std::int64_t> log = {}, std::int64_t todayCount = 0) {
    PetState state(pettest::onDay(today), pettest::seoul());
    state.focusLog = std::move(log);
    if (todayCount > 0) state.today.counts[PetMissionKind::focus] = todayCount;
    return state;
}

}  // namespace

TEST(PetHomeFocus, ClockRoundsUpAndNeverGoesBelowZero) {
    // Part seconds round up: 1499.01 becomes 1500 and reads 25:00, and 0.4 still reads 00:01, so
    // zero shows only when no time is left. Minutes are not carried into hours, hence 100:00 for
    // 6000 seconds.
    const std::pair<double, const char*> cases[] = {
        {1500, "25:00"}, {1499.01, "25:00"}, {59.2, "01:00"}, {0.4, "00:01"}, {0, "00:00"},
        {-0.5, "00:00"}, {-90, "00:00"}, {300, "05:00"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PetHomeView::clock(seconds), text) << seconds;
}

TEST(PetHomeFocus, GridRunsTwelveMondayWeeksAndIsCutAtToday) {
    struct Case {
        const char* name;
        std::int64_t today;
        int visibleInLastColumn;
    };
    const Case cases[] = {{"Monday", kMonday, 1}, {"Thursday", kMonday + 3, 4}, {"Sunday", kSunday, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grass = FocusGrass::of(petOn(c.today));
        ASSERT_EQ(grass.cells.size(), 84u);
        EXPECT_EQ(grass.monday, kMonday);
        // The last column is the current week, so the first starts eleven weeks earlier, 11 * 7 =
        // 77 days before its Monday.
        EXPECT_EQ(grass.cells.front().day, kMonday - 77);
        // Cells run down each week before moving to the next, so the index is column * 7 + row.
        // The last week therefore begins at index 77.
        for (int column = 0; column < 12; ++column)
            for (int row = 0; row < 7; ++row)
                ASSERT_EQ(grass.cells[column * 7 + row].day, kMonday - 77 + 7 * column + row);
        const auto last = grass.cells.begin() + 77;
        EXPECT_EQ(std::count_if(last, grass.cells.end(), [](const auto& cell) { return !cell.future; }),
                  c.visibleInLastColumn);
        EXPECT_EQ(std::count_if(grass.cells.begin(), grass.cells.end(), [](const auto& cell) { return cell.today; }),
                  1);
        // Today is the last cell that is not in the future. On Thursday four cells of the week are
        // visible, so it stands at 77 + 4 - 1 = 80.
        EXPECT_TRUE(grass.cells[77 + c.visibleInLastColumn - 1].today);
    }
}

TEST(PetHomeFocus, CellsAreTintedByTheDaysCount) {
    // The tint grows up to four sessions and stays at full strength beyond that, so nine look the
    // same as four.
    const std::pair<std::int64_t, double> levels[] = {{0, 0}, {1, 0.35}, {2, 0.55}, {3, 0.8}, {4, 1.0}, {9, 1.0}};
    for (const auto& [count, strength] : levels) EXPECT_EQ(FocusGrass::strength(count), strength) << count;

    const auto grass = FocusGrass::of(petOn(kMonday + 2, {{kMonday - 3, 1}, {kMonday, 2}}, 4));
    const auto countOf = [&](std::int64_t day) {
        // The result is dereferenced without a check, so only days inside the grid may be asked
        // for.
        return std::find_if(grass.cells.begin(), grass.cells.end(), [&](const auto& c) { return c.day == day; })
            ->count;
    };
    EXPECT_EQ(countOf(kMonday - 3), 1);
    EXPECT_EQ(countOf(kMonday), 2);
    EXPECT_EQ(countOf(kMonday + 1), 0);
    EXPECT_EQ(countOf(kMonday + 2), 4);  // today's count comes from the day itself, not the log
}

TEST(PetHomeFocus, WeekTotalAndBestDay) {
    struct Case {
        const char* name;
        PetState state;
        std::int64_t weekTotal;
        std::optional<std::int64_t> best;
        std::int64_t bestCount;
    };
    // In the second case the 5 on kMonday - 1 belongs to last week's Sunday: it is the best day,
    // yet the week's total is only 1 + 2 = 3. Equal counts go to the later day, today included.
    // The grid begins at kMonday - 77, so the 9 sessions on kMonday - 78 count for neither figure.
    const Case cases[] = {
        {"fresh pet", petOn(kMonday + 3), 0, std::nullopt, 0},
        {"this week from Monday through today only", petOn(kMonday + 3, {{kMonday - 1, 5}, {kMonday, 1}}, 2), 3,
         kMonday - 1, 5},
        {"the later of equal days wins", petOn(kSunday, {{kMonday - 60, 3}, {kMonday + 1, 3}, {kMonday + 2, 2}}), 5,
         kMonday + 1, 3},
        {"today can be the best", petOn(kSunday, {{kMonday + 1, 3}}, 3), 6, kSunday, 3},
        {"an older week's best with nothing this week", petOn(kMonday, {{kMonday - 30, 2}}), 0, kMonday - 30, 2},
        {"days before the grid do not count", petOn(kMonday, {{kMonday - 78, 9}}), 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grass = FocusGrass::of(c.state);
        EXPECT_EQ(grass.weekTotal, c.weekTotal);
        EXPECT_EQ(grass.bestDay, c.best);
        EXPECT_EQ(grass.bestCount, c.bestCount);
    }
}

TEST(PetHomeFocus, BestDayDateIsTakenFromThePetsDayEvenPastMidnight) {
    const auto& seoul = pettest::seoul();
    // 00:30 of the next day while the pet still lives on kMonday.
    const double now = pettest::onDay(kMonday + 1, 0.5);
    // The pet's own day is passed along with the time. Half an hour past midnight the clock's day
    // is one ahead of the pet's, so counting back from the clock alone would name the day after
    // the one meant.
    EXPECT_EQ(seoul.dayNumber(FocusGrass::dateOf(kMonday, kMonday, now, seoul)), kMonday);
    EXPECT_EQ(seoul.dayNumber(FocusGrass::dateOf(kMonday - 30, kMonday, now, seoul)), kMonday - 30);
}

TEST(PetHomeFocus, FreshPetOffersTwentyFiveMinutesAndAFaintGrid) {
    PetHomeFixture f(PetTab::focus);
    const auto all = f.labels();
    for (const char* text : {"25:00", "25분 집중, 5분 휴식", "집중 시작", "오늘 집중 0번", "집중 기록",
                             "12주 집중 기록", "이번 주 0번", "20-20-20 눈 휴식 알림"})
        EXPECT_THAT(all, ::testing::Contains(text));
    EXPECT_THAT(all, ::testing::Not(::testing::Contains("그만하기")));
}

TEST(PetHomeFocus, SessionStatesShowTheirCountdownCaptionAndButton) {
    using Mode = PetFocus::Mode;
    struct Case {
        const char* name;
        std::optional<Mode> mode;
        double left;
        const char* countdown;
        const char* caption;
        const char* button;
    };
    // The 1499.5 seconds left round up to the full 25:00. In the second case the session's end has
    // passed but the queue has not run, so the work caption and the stop button must stay, with
    // the countdown held at 00:00.
    const Case cases[] = {
        {"work", Mode::work, 1499.5, "25:00", "집중 중 · 끝나면 코인 15개", "그만하기"},
        {"work just over, not yet advanced", Mode::work, -0.3, "00:00", "집중 중 · 끝나면 코인 15개", "그만하기"},
        {"rest", Mode::rest, 299, "04:59", "쉬는 시간 · 기지개 켜요", "그만하기"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetHomeFixture f(PetTab::focus);
        f.labels();  // the first showing adopts the pet; the session goes in after it
        f.setState([&](PetState& s) { s.focus = PetFocus{*c.mode, f.queue.clock().now() + c.left}; });
        const auto all = f.labels();
        EXPECT_THAT(all, ::testing::Contains(c.countdown));
        EXPECT_THAT(all, ::testing::Contains(c.caption));
        EXPECT_THAT(all, ::testing::Contains(c.button));
        EXPECT_THAT(all, ::testing::Not(::testing::Contains("집중 시작")));
    }
}

TEST(PetHomeFocus, StartCountsDownEverySecondAndStopEndsTheSession) {
    PetHomeFixture f(PetTab::focus);
    // The room's frames rebuild the page too; only the rest is the countdown's.
    int rebuilds = 0;
    // Counts each change of the page, and the next line takes one off for each change of the room,
    // which leaves the changes that come from the countdown.
    auto counted = f.page->changed.connect([&] { ++rebuilds; });
    auto fromRoom = f.page->room().changed.connect([&] { --rebuilds; });
    ASSERT_TRUE(f.press("집중 시작"));
    ASSERT_TRUE(f.pet->state().focus.has_value());
    EXPECT_EQ(f.pet->state().focus->mode, PetFocus::Mode::work);
    EXPECT_THAT(f.labels(), ::testing::Contains("그만하기"));
    EXPECT_THAT(f.labels(), ::testing::Contains("25:00"));

    // The press and the session's start changed the page as well, so the count begins again here.
    rebuilds = 0;
    // The half second keeps the check clear of a tick's edge: ticks fall at 1, 2 and 3 seconds.
    // What is left is 1500 - 3.5 = 1496.5, rounded up to 1497, which reads 24:57.
    f.queue.advance(std::chrono::duration<double>(3.5));
    EXPECT_EQ(rebuilds, 3);  // once a second, without any change of the pet
    EXPECT_THAT(f.labels(), ::testing::Contains("24:57"));

    ASSERT_TRUE(f.press("그만하기"));
    EXPECT_FALSE(f.pet->state().focus.has_value());
    EXPECT_THAT(f.labels(), ::testing::Contains("25:00"));
    EXPECT_THAT(f.labels(), ::testing::Contains("집중 시작"));

    // Away from the tab, the countdown stops refreshing.
    f.page->setTab(PetTab::diary);
    f.labels();
    // Lets a tick still waiting from the focus tab run out before the count is reset; only the
    // three seconds after it are judged.
    f.queue.advance(std::chrono::duration<double>(2));
    rebuilds = 0;
    f.queue.advance(std::chrono::duration<double>(3));
    EXPECT_EQ(rebuilds, 0);
}

TEST(PetHomeFocus, GridCaptionNamesTheWeekAndTheBestDay) {
    PetHomeFixture f(PetTab::focus);
    // Set before setState, because the new state takes its day from this clock. Otherwise the log
    // entries would fall in another week than the one checked.
    f.queue.clock().setNow(pettest::onDay(kMonday + 2));
    f.labels();
    f.setState([](PetState& s) {
        // Day 20'454 is the Thursday of the week before, so its 3 make the best day but stay out
        // of the week's total, which is Monday's 1 plus today's 1.
        s.focusLog = {{20'454, 3}, {kMonday, 1}};
        s.today.counts[PetMissionKind::focus] = 1;
    });
    const std::string best = appIsEnglish() ? "Jan 1" : "1월 1일";
    EXPECT_THAT(f.labels(), ::testing::Contains("이번 주 2번 · 최고 " + best + " 3번"));
    EXPECT_THAT(f.labels(), ::testing::Contains("오늘 집중 1번"));
}

TEST(PetHomeFocus, EyeRestSwitchTurnsTheReminderOnAndOff) {
    PetHomeFixture f(PetTab::focus);
    ASSERT_TRUE(f.press("20-20-20 눈 휴식 알림"));
    EXPECT_TRUE(f.pet->state().eyeRest);
    // Turning the reminder on also sets the moment from which active time is measured.
    EXPECT_TRUE(f.pet->state().activeSince.has_value());
    ASSERT_TRUE(f.press("20-20-20 눈 휴식 알림"));
    EXPECT_FALSE(f.pet->state().eyeRest);
}
