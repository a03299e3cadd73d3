/*
 * Follows drift data from single looks to a nudge: DriftBlocker gathers looks and closes them into
 * one labelled block, DriftLog keeps blocks by their start and adds up minutes, and DriftWatch
 * counts drift blocks in a row. The cases call these types directly with explicit times, so no
 * desk or timer takes part. Days and slots are reckoned in a Seoul calendar, whatever the
 * machine's own time zone. The block length is a shared static, which one case changes and puts
 * back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DriftTestSupport.hpp"
#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Drift/DriftBlocker.hpp"
#include "Kettlemoor/Drift/DriftLog.hpp"
#include "Kettlemoor/Drift/DriftWatch.hpp"

namespace kettlemoor {
namespace {

using drifttest::look;
using drifttest::seoul;
using L = DriftLabel;

TEST(DriftBlocker, ClosedBlockTakesTheLabelTheBiggestGroupAndItsNewestLook) {
    DriftBlocker blocker;
    blocker.start = seoul(2026, 12, 18, 9, 0);
    for (int i = 0; i < 4; ++i) blocker.looks.emplace_back(L::drift, look("com.google.Chrome", "https://www.reddit.com/r/" + std::to_string(i), i));
    // The same site in another browser joins the same group.
    blocker.looks.emplace_back(L::drift, look("com.brave.Browser", "https://reddit.com/", 10));
    for (int i = 0; i < 3; ++i) blocker.looks.emplace_back(L::drift, look("com.google.Chrome", "https://x.com/", 20 + i));
    for (int i = 0; i < 2; ++i) blocker.looks.emplace_back(L::drift, look("com.valvesoftware.steam", std::nullopt, 30 + i));
    // Focus has the biggest single group with 8 looks, but drift has 4 + 1 + 3 + 2 = 10 in total
    // and wins the label. The top is then chosen within drift alone: reddit.com has 5, x.com 3 and
    // Steam 2.
    for (int i = 0; i < 8; ++i) blocker.looks.emplace_back(L::focus, look("com.microsoft.VSCode", std::nullopt, 40 + i));
    ASSERT_EQ(blocker.looks.size(), 18u);

    const auto closed = blocker.close();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->label, L::drift);
    EXPECT_EQ(closed->top, "reddit.com");
    // The Steam look at 31 is newer, but the sample comes from the winning group, whose newest
    // look is the one at 10.
    EXPECT_EQ(closed->sample.at, 10);
    EXPECT_EQ(closed->start, seoul(2026, 12, 18, 9, 0));
    EXPECT_EQ(blocker, DriftBlocker{});
}

TEST(DriftBlocker, TiesGoToTheKeyThatSortsFirstAndAppLooksShowTheAppName) {
    DriftBlocker blocker;
    blocker.start = 0;
    // With one look each the sorted key decides, so com.apple.TV wins though it was added second.
    blocker.looks = {{L::drift, look("com.tiktok.TikTok")}, {L::drift, look("com.apple.TV")}};
    EXPECT_EQ(blocker.close()->top, "com.apple.TV name");

    // A start alone makes no block, and it is gone after the closes below.
    blocker.start = 0;
    EXPECT_FALSE(blocker.close()) << "a block without looks";
    EXPECT_FALSE(blocker.close()) << "an empty blocker";
    EXPECT_EQ(blocker, DriftBlocker{});
}

TEST(DriftBlocker, SlotsAreWholeBlocksFromLocalMidnight) {
    const auto calendar = drifttest::seoulCalendar();
    // 10:02:55 is 36,175 seconds after midnight; 200 whole blocks of 180 make 36,000, which is
    // 10:00.
    EXPECT_EQ(driftSlot(seoul(2026, 12, 18, 10, 2, 55), 180, *calendar), seoul(2026, 12, 18, 10, 0));
    EXPECT_EQ(driftSlot(seoul(2026, 12, 18, 10, 3, 1), 180, *calendar), seoul(2026, 12, 18, 10, 3));
    EXPECT_EQ(driftSlot(seoul(2026, 12, 18, 0, 0, 7), 5, *calendar), seoul(2026, 12, 18, 0, 0, 5));
}

TEST(DriftLog, AddReplacesTheSameStartAndKeepsSevenDays) {
    const auto calendar = drifttest::seoulCalendar();
    DriftLog log;
    const double tuesdayBefore = seoul(2026, 12, 15, 0, 0);  // six days before Monday the 21st
    log.blocks = {{tuesdayBefore - 1, L::drift, "old"}, {tuesdayBefore, L::focus, "kept"}};
    // The limit is a calendar day, not 168 hours: counting back from 00:05 on the 21st would reach
    // 00:05 on the 14th and still keep "old", which lies one second before the 15th.
    const double now = seoul(2026, 12, 21, 0, 5);
    log.add({now - 300, L::drift, "a"}, now, *calendar);
    log.add({now - 300, L::neutral, "b"}, now, *calendar);
    EXPECT_EQ(log.blocks, (std::vector<DriftLog::Block>{{tuesdayBefore, L::focus, "kept"}, {now - 300, L::neutral, "b"}}));
}

TEST(DriftLog, MinutesCountWholeBlockMinutesOfThatDay) {
    const auto calendar = drifttest::seoulCalendar();
    DriftLog log;
    const double day = seoul(2026, 12, 18, 9, 0);
    for (int i = 0; i < 5; ++i) log.blocks.push_back({day + i * 180.0, L::focus, "f"});
    for (int i = 5; i < 7; ++i) log.blocks.push_back({day + i * 180.0, L::drift, "d"});
    log.blocks.push_back({day - 86'400, L::neutral, "yesterday"});
    EXPECT_EQ(log.today(day, *calendar).size(), 7u);
    EXPECT_EQ(log.minutes(day, *calendar), (std::map<L, int>{{L::focus, 15}, {L::drift, 6}}));

    const double saved = DriftRules::blockSeconds;
    // Each block is cut to whole minutes before the sum: five blocks of 30 seconds last 150
    // seconds but count as 5 × 0 = 0. The static outlives this case, so it is put back below.
    DriftRules::blockSeconds = 30;
    EXPECT_EQ(log.minutes(day, *calendar), (std::map<L, int>{{L::focus, 0}, {L::drift, 0}}));
    DriftRules::blockSeconds = saved;
}

TEST(DriftLog, JSONFormKeepsFractionsAndRequiresEveryKey) {
    DriftLog log;
    log.blocks.push_back({1'700'000'000.5, L::drift, "reddit.com"});
    EXPECT_EQ(nlohmann::json(log).dump(), R"({"blocks":[{"label":"drift","start":1700000000.5,"top":"reddit.com"}]})");
    EXPECT_EQ(nlohmann::json::parse(nlohmann::json(log).dump()).get<DriftLog>(), log);
    EXPECT_THROW(nlohmann::json::parse(R"({"blocks":[{"start":1,"label":"drift"}]})").get<DriftLog>(),
                 nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"blocks":[{"start":"1","label":"drift","top":""}]})").get<DriftLog>(),
                 nlohmann::json::exception);
}

TEST(DriftWatch, NudgesAfterTheNeededRunOutsideCooldownAndSnooze) {
    struct Step {
        L label;
        double at;
        bool active;
        bool nudge;
        int streak;
    };
    struct Case {
        const char* name;
        int needed;
        std::optional<double> snoozedUntil;
        std::vector<Step> steps;
    };
    // In the first case the nudge at 180 sets the streak to 0. The run reaches 2 again at 540,
    // only 360 seconds later, and the cooldown holds it; 1080 is 900 seconds later and nudges. A
    // held run keeps its count, so the first drift block after a snooze nudges at once, and a
    // block at exactly 400 is already outside a snooze until 400.
    const Case cases[] = {
        {"two in a row, then cooldown",
         2,
         std::nullopt,
         {{L::drift, 0, true, false, 1},
          {L::drift, 180, true, true, 0},
          {L::drift, 360, true, false, 1},
          {L::drift, 540, true, false, 2},
          {L::drift, 1080, true, true, 0}}},
        {"a neutral block starts again", 2, std::nullopt,
         {{L::drift, 0, true, false, 1}, {L::neutral, 180, true, false, 0}, {L::drift, 360, true, false, 1}}},
        {"inactive breaks the run", 2, std::nullopt,
         {{L::drift, 0, true, false, 1}, {L::drift, 180, false, false, 0}, {L::drift, 360, true, false, 1}}},
        {"snooze holds, then nudges at once", 2, 400.0,
         {{L::drift, 0, true, false, 1}, {L::drift, 180, true, false, 2}, {L::drift, 400, true, true, 0}}},
        {"needed 1", 1, std::nullopt, {{L::drift, 0, true, true, 0}, {L::drift, 1000, true, true, 0}}},
        {"needed 0 acts as 1", 0, std::nullopt, {{L::drift, 0, true, true, 0}}},
    };
    for (const auto& c : cases) {
        DriftWatch watch;
        watch.needed = c.needed;
        watch.snoozedUntil = c.snoozedUntil;
        for (const auto& s : c.steps) {
            EXPECT_EQ(watch.feed(s.label, s.at, s.active), s.nudge) << c.name << " at " << s.at;
            EXPECT_EQ(watch.streak, s.streak) << c.name << " at " << s.at;
        }
    }
}

}  // namespace
}  // namespace kettlemoor
