/*
 * Checks the working-hours window, the focus and drift lists, and the JSON forms they are stored
 * in. Times are built as Seoul local times and judged with a Seoul calendar, so the results don't
 * depend on the time zone of the machine. The lists are driven through a sequence of changes,
 * where a step relies on what the steps before it left behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DriftTestSupport.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {
namespace {

using drifttest::seoul;

TEST(DriftHours, ContainsFollowsTheWindowAndItsWeekday) {
    // 2026-12-18 is a Friday.
    struct Case {
        const char* name;
        DriftHours hours;
        double date;
        bool inside;
    };
    // Minutes after midnight, with the end left out: 17:59 is inside and 18:00 is not. A window
    // whose end is below its start runs past midnight, here from 22:00 to 06:00.
    const DriftHours day{540, 1080, true};
    const DriftHours night{1320, 360, true};
    // Equal start and end make a full 24 hours from 09:00. The weekday is that of the window's
    // start, so Monday 08:00 still belongs to Sunday and is outside, while Saturday 08:00 belongs
    // to Friday and is inside.
    const DriftHours allDay{540, 540, true};
    const Case cases[] = {
        {"08:59", day, seoul(2026, 12, 18, 8, 59), false},
        {"09:00", day, seoul(2026, 12, 18, 9, 0), true},
        {"17:59", day, seoul(2026, 12, 18, 17, 59), true},
        {"18:00", day, seoul(2026, 12, 18, 18, 0), false},
        {"Saturday 10:00", day, seoul(2026, 12, 19, 10, 0), false},
        {"Saturday 10:00, every day", {540, 1080, false}, seoul(2026, 12, 19, 10, 0), true},
        {"Saturday 01:00 is Friday night", night, seoul(2026, 12, 19, 1, 0), true},
        {"Monday 01:00 is Sunday night", night, seoul(2026, 12, 21, 1, 0), false},
        {"Friday 23:00", night, seoul(2026, 12, 18, 23, 0), true},
        {"Saturday 23:00", night, seoul(2026, 12, 19, 23, 0), false},
        {"start = end, Monday 08:00", allDay, seoul(2026, 12, 21, 8, 0), false},
        {"start = end, Saturday 08:00", allDay, seoul(2026, 12, 19, 8, 0), true},
    };
    const auto calendar = drifttest::seoulCalendar();
    for (const auto& c : cases) EXPECT_EQ(c.hours.contains(c.date, *calendar), c.inside) << c.name;
}

TEST(DriftLists, AddMovesOneNormalizedEntryBetweenTheLists) {
    DriftLists lists;
    lists.add("https://www.YouTube.com/watch?v=1", DriftLabel::focus);
    // The same key as the line before once normalized, so it must not be added twice.
    lists.add("youtube.com", DriftLabel::focus);
    lists.add("com.apple.Terminal", DriftLabel::focus);
    EXPECT_EQ(lists.focus, (std::vector<std::string>{"youtube.com", "com.apple.Terminal"}));

    lists.add("www.youtube.com/shorts", DriftLabel::drift);
    EXPECT_EQ(lists.focus, std::vector<std::string>{"com.apple.Terminal"});
    EXPECT_EQ(lists.drift, std::vector<std::string>{"youtube.com"});

    // Neutral has no list of its own: adding an entry as neutral takes it out of the other two.
    lists.add("com.apple.Terminal", DriftLabel::neutral);
    // Blank text normalizes to nothing and is ignored.
    lists.add(" \n", DriftLabel::drift);
    // Unlike add, remove looks for the exact stored key, so the capitals find nothing and the
    // entry stays.
    lists.remove("YOUTUBE.COM");
    EXPECT_TRUE(lists.focus.empty());
    EXPECT_EQ(lists.drift, std::vector<std::string>{"youtube.com"});
    lists.remove("youtube.com");
    EXPECT_TRUE(lists.drift.empty());
    // Plain adds leave the correction history alone; correct() is what fills it.
    EXPECT_TRUE(lists.corrections.empty());
}

TEST(DriftLists, CorrectKeepsTheFiftyNewestCorrections) {
    DriftLists lists;
    lists.correct("   ", DriftLabel::focus, 1);
    EXPECT_TRUE(lists.corrections.empty());
    // Numbers 0 to 50 make 51 corrections, one more than the history keeps. site0.com drops out of
    // the history, but its focus entry stays, hence 51 entries there.
    for (int i = 0; i < 51; ++i) lists.correct("site" + std::to_string(i) + ".com", DriftLabel::focus, i);
    ASSERT_EQ(lists.corrections.size(), 50u);
    EXPECT_EQ(lists.corrections.front().key, "site1.com");
    EXPECT_EQ(lists.corrections.back(), (DriftLists::Correction{"site50.com", DriftLabel::focus, 50}));
    EXPECT_EQ(lists.focus.size(), 51u);
}

TEST(DriftJSON, StoredFormsAreStrict) {
    DriftLists lists;
    // The stored time is the one in memory less 978,307,200 seconds, so this one is written as
    // 10.5 and reading has to add the offset back.
    lists.correct("a.com", DriftLabel::drift, 978'307'200 + 10.5);
    const nlohmann::json json = lists;
    EXPECT_EQ(json.dump(), R"({"corrections":[{"at":10.5,"key":"a.com","to":"drift"}],"drift":["a.com"],"focus":[]})");
    EXPECT_EQ(json.get<DriftLists>(), lists);

    // In order: a missing field, a fraction where whole minutes are needed, a missing corrections
    // list, and a label in capitals. Reading must throw on them and not fill in a default.
    const char* broken[] = {
        R"({"start":540,"end":1080})",
        R"({"start":540.5,"end":1080,"weekdaysOnly":true})",
        R"({"focus":[],"drift":[]})",
        R"({"focus":[],"drift":[],"corrections":[{"key":"a","to":"FOCUS","at":1}]})",
    };
    EXPECT_THROW(nlohmann::json::parse(broken[0]).get<DriftHours>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(broken[1]).get<DriftHours>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(broken[2]).get<DriftLists>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(broken[3]).get<DriftLists>(), nlohmann::json::exception);

    // An absent address is left out of the JSON, not written as null.
    const DriftTarget target{"com.google.Chrome", "Chrome", std::nullopt};
    EXPECT_EQ(nlohmann::json(target).dump(), R"({"app":"com.google.Chrome","appName":"Chrome"})");
    EXPECT_EQ(nlohmann::json::parse(R"({"app":"a","appName":"A","url":"https://x.com"})").get<DriftTarget>().url,
              "https://x.com");
}

}  // namespace
}  // namespace kettlemoor
