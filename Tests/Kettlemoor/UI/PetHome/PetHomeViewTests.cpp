/*
 * Checks the pet's home page as a whole: the status row, gauges, care buttons, attendance, tabs
 * and change signals. The fixture holds the page, the pet model, the settings and a queue whose
 * clock sets the time. Tests press buttons by their label and then read the model, or change the
 * model and read the labels again. Bringing the page on screen is itself an action: it adopts the
 * pet and pays the day's attendance, so tests that compare coins or labels must let that happen
 * first.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "PetHomeFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;

namespace {

bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

// Finds the text inside a label, for values such as the coins that may share a label with other
// words.
bool mentions(const std::vector<std::string>& all, const std::string& text) {
    return std::any_of(all.begin(), all.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
}

// The labels up to the last tab of the picker: everything above the section.
std::vector<std::string> aboveSection(const std::vector<std::string>& all) {
    const auto last = std::find(all.begin(), all.end(), "일기");
    // The tab itself is included. If it is not there the whole list is returned, so a comparison
    // of two pages then covers their sections too.
    return {all.begin(), last == all.end() ? all.end() : last + 1};
}

}  // namespace

TEST(PetHomeView, StatusRowShowsLevelExperienceAndGrowthStage) {
    struct Case {
        std::int64_t level;
        std::int64_t xp;
        const char* stage;  // empty: no stage title
        const char* filled;
    };
    // The percentages show that the experience needed grows with the level: 15 points fill 37.5%
    // at level 2, which makes 40 for the full bar, while 80 points fill half of 160 at level 14.
    // Levels 4 and 5, 14 and 15, 29 and 30 enclose the stage changes.
    const Case cases[] = {
        {1, 0, "", "0.0%"},         {2, 15, "", "37.5%"},        {4, 0, "", "0.0%"},
        {5, 0, "리본", "0.0%"},     {14, 80, "리본", "50.0%"},   {15, 0, "꽃 화관", "0.0%"},
        {29, 0, "꽃 화관", "0.0%"}, {30, 320, "왕관", "100.0%"},
    };
    for (const Case& c : cases) {
        PetHomeFixture f;
        f.setState([&](PetState& s) {
            s.level = c.level;
            s.xp = c.xp;
            s.coins = 42;
        });
        viewkit::ViewHost row([&] { return f.page->status(); });
        row.setSize({420, 40});
        const auto status = hostlabels::labels(row);
        SCOPED_TRACE(c.level);
        EXPECT_TRUE(has(status, "Lv " + std::to_string(c.level)));
        // Looks for all four titles, so a wrong extra one fails as well. No case expects "아기": the
        // first stage must stay without a title.
        for (const char* stage : {"아기", "리본", "꽃 화관", "왕관"}) {
            EXPECT_EQ(has(status, stage), std::string(stage) == c.stage) << stage;
        }
        EXPECT_TRUE(mentions(status, "42 코인"));
        const auto items = row.accessibleItems();
        const auto bar = std::find_if(items.begin(), items.end(),
                                      [](const auto& item) { return item.info.label == "다음 레벨까지"; });
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(bar, items.end());
        EXPECT_EQ(bar->info.value, c.filled);
    }
}

TEST(PetHomeView, GaugesRoundHalvesUpAndTurnRedBelowAQuarter) {
    PetHomeFixture f;
    f.setState([](PetState& s) {
        // 24.6 is shown as 25 but lies below the red limit, while 25.0 lies on it. The pair proves
        // that the color follows the exact value and not the rounded number.
        s.food = 24.6;
        s.mood = 25.0;
        s.energy = 0.5;
        s.clean = 80;
    });
    EXPECT_EQ(f.valueOf("배부름"), "25");
    EXPECT_EQ(f.valueOf("기분"), "25");
    EXPECT_EQ(f.valueOf("기운"), "1");
    EXPECT_EQ(f.valueOf("청결"), "80");
    // An exact half must go up; rounding halves to the even number would give 24.
    EXPECT_EQ(PetHomeView::gaugeNumber(24.5), 25);

    EXPECT_EQ(PetHomeView::barColor(PetGauge::food, 24.6), viewkit::Color::red);
    EXPECT_EQ(PetHomeView::barColor(PetGauge::mood, 25.0), viewkit::Color::pink);
    EXPECT_EQ(PetHomeView::barColor(PetGauge::energy, 0.5), viewkit::Color::red);
    // Energy has its own yellow while it is high enough, and takes the same red as the other
    // gauges when low.
    EXPECT_EQ(PetHomeView::barColor(PetGauge::energy, 80), viewkit::Color::rgb(0.85, 0.68, 0.10));
    EXPECT_EQ(PetHomeView::barColor(PetGauge::clean, 80), viewkit::Color::blue);
}

TEST(PetHomeView, CareButtonsCareForThePetAtHome) {
    struct Case {
        const char* button;
        PetMissionKind counted;
        PetModel::Reaction reaction;
    };
    const Case cases[] = {
        {"밥 주기", PetMissionKind::feed, PetModel::Reaction::eat},
        {"쓰다듬기", PetMissionKind::pet, PetModel::Reaction::love},
        {"씻기기", PetMissionKind::wash, PetModel::Reaction::wash},
    };
    for (const Case& c : cases) {
        // A new fixture for each button keeps the count at 1 and the reaction free of the one
        // before.
        PetHomeFixture f;
        ASSERT_TRUE(f.press(c.button)) << c.button;
        // at() throws if the care was not counted at all, so a missing entry fails the test too.
        EXPECT_EQ(f.pet->state().today.counts.at(c.counted), 1) << c.button;
        EXPECT_EQ(f.pet->reaction(), c.reaction) << c.button;
    }
}

TEST(PetHomeView, WhileAwayOnlyFeedingIsOfferedAndItBringsThePetHome) {
    PetHomeFixture f;
    // Away since an hour ago by the queue's own clock, which keeps the test independent of real
    // time.
    f.setState([&](PetState& s) { s.awaySince = f.queue.clock().now() - 3'600; });
    EXPECT_TRUE(f.shows("밥 주고 데려오기"));
    EXPECT_FALSE(f.shows("밥 주기"));

    // Neither press is expected to work, so the results are ignored. The checks below show that
    // the pet is still away and that neither care left even an entry of zero in the counts.
    f.press("쓰다듬기");
    f.press("씻기기");
    EXPECT_TRUE(f.pet->state().isAway());
    EXPECT_FALSE(f.pet->state().today.counts.contains(PetMissionKind::pet));
    EXPECT_FALSE(f.pet->state().today.counts.contains(PetMissionKind::wash));

    ASSERT_TRUE(f.press("밥 주고 데려오기"));
    EXPECT_FALSE(f.pet->state().isAway());
    EXPECT_TRUE(f.shows("밥 주기"));
    ASSERT_TRUE(f.press("쓰다듬기"));
    EXPECT_EQ(f.pet->state().today.counts.at(PetMissionKind::pet), 1) << "enabled again once home";
}

TEST(PetHomeView, ComingOnScreenAdoptsThePetAndCountsOneAttendanceADay) {
    PetHomeFixture f;
    // Making the page is not enough to adopt the pet; only the first call of labels() does it.
    EXPECT_FALSE(f.pet->state().adopted);
    f.labels();
    EXPECT_TRUE(f.pet->state().adopted);
    EXPECT_EQ(f.pet->state().attendStreak, 1);
    // Read after the first showing, because that showing already paid the attendance.
    const auto coins = f.pet->state().coins;

    f.labels();
    // A second page over the same pet model. The rule of one attendance a day must therefore be
    // kept in the pet's state; a flag inside the page would pay again here.
    PetHomeView again(f.monitor, f.settings, [] {}, *f.pet, PetTab::missions, f.queue, pettest::seoul());
    viewkit::ViewHost host([&] { return again.body(); });
    hostlabels::labels(host);
    EXPECT_EQ(f.pet->state().attendStreak, 1) << "a second opening the same day";
    EXPECT_EQ(f.pet->state().coins, coins);
}

TEST(PetHomeView, TabsChangeOnlyTheSection) {
    struct Case {
        const char* segment;
        PetTab tab;
        const char* shown;
    };
    // The page starts on decor, so each of the three presses chooses a tab that is not shown at
    // that moment and must signal one change.
    const Case cases[] = {
        {"상점", PetTab::shop, "코인으로만 사요. 뽑기는 없어요."},
        {"꾸미기", PetTab::decor, "상점에서 산 것만 고를 수 있어요."},
        {"미션", PetTab::missions, "오늘의 미션"},
    };
    PetHomeFixture f(PetTab::decor);
    f.labels();  // adopting pays the day's attendance into the status row
    const auto before = f.labels();
    EXPECT_TRUE(has(before, "상점에서 산 것만 고를 수 있어요."));
    EXPECT_FALSE(has(before, "오늘의 미션"));
    int changes = 0;
    const auto counting = f.page->changed.connect([&] { ++changes; });
    for (const Case& c : cases) {
        ASSERT_TRUE(f.press(c.segment));
        EXPECT_EQ(f.page->tab(), c.tab);
        const auto after = f.labels();
        EXPECT_TRUE(has(after, c.shown)) << c.segment;
        // Status, gauges, care buttons and the picker must read the same on each tab; only the
        // part below them may differ.
        EXPECT_EQ(aboveSection(after), aboveSection(before)) << c.segment;
    }
    EXPECT_EQ(changes, 3);
    f.press("미션");
    EXPECT_EQ(changes, 3) << "choosing the shown tab again changes nothing";

    hostlabels::press(*f.host, "뒤로", true);
    EXPECT_EQ(f.backs, 1);
}

TEST(PetHomeView, RedrawsOnEveryChangeOfThePetOrTheSettings) {
    PetHomeFixture f;
    int changes = 0;
    const auto counting = f.page->changed.connect([&] { ++changes; });
    f.pet->care(PetState::Care::pet);
    // One care may signal more than once, so the test asks for at least one change and then
    // measures the settings against the count reached.
    EXPECT_GE(changes, 1);
    const int afterCare = changes;
    f.settings.renderStyle.set(RenderStyle::pixel);
    EXPECT_GT(changes, afterCare);
}
