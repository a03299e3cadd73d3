#include <gtest/gtest.h>

#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;

namespace {

// The lambdas given to the center and the tour capture this and read style, muted and tray when
// called, so a test may change those fields after construction. The queue stands before the center
// because the center is built on it.
struct Stage {
    explicit Stage(tessel::PersonaStyle style = tessel::PersonaStyle::friendly) : style(style) {}
    tessel::PersonaStyle style;
    bool muted = false;
    bool tray = false;
    platform::ManualQueue queue;
    SpeechBubbleCenter center{queue, [this] { return muted; }, [] { return false; }};
    platform::MemorySettingsStore defaults;
    Tour tour{[this] { return tessel::Persona{"콩이", style, {}}; },
              [] { return tessel::Persona::Day{std::chrono::seconds(1'750'000'000)}; }, [this] { return tray; }};

    std::string said() const { return center.current() ? center.current()->text : ""; }
    // Needs a bubble on screen that carries a tap. The tour's last line has none, so callers tap
    // at most lineCount - 1 times after begin.
    void tap() { center.current()->tap(); }
};

}  // namespace

TEST(Tour, LinesComeInBothFormsWithTheirCounters) {
    for (const bool polite : {false, true}) {
        for (const bool tray : {false, true}) {
            const auto lines = Tour::lines(polite, tray);
            for (int i = 0; i < Tour::lineCount; ++i) {
                EXPECT_TRUE(lines[i].starts_with("(" + std::to_string(i + 1) + "/4) ")) << lines[i];
            }
            EXPECT_NE(lines[0].find(polite ? "제가" : "내가"), std::string::npos);
        }
    }
}

// The tour closes the dashboard as it starts, so its way back must be there: the tray where the
// desktop has one, else the character's right-click.
TEST(Tour, TheWayBackToTheDashboardIsTheTrayOnlyWhereThereIsOne) {
    struct Case {
        tessel::PersonaStyle style;
        bool tray;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {tessel::PersonaStyle::friendly, true, "트레이의 나를 누르고", "오른쪽 클릭"},
        {tessel::PersonaStyle::polite, true, "트레이의 저를 누르고", "오른쪽 클릭"},
        {tessel::PersonaStyle::friendly, false, "나를 오른쪽 클릭하고", "트레이"},
        {tessel::PersonaStyle::polite, false, "저를 오른쪽 클릭하고", "트레이"},
    };
    for (const auto& c : cases) {
        Stage stage(c.style);
        stage.tray = c.tray;
        ASSERT_TRUE(stage.tour.begin(stage.center, stage.defaults));
        stage.tap();
        EXPECT_NE(stage.said().find(c.says), std::string::npos) << stage.said();
        EXPECT_EQ(stage.said().find(c.never), std::string::npos) << stage.said();
        EXPECT_NE(stage.said().find("'설정 열기'"), std::string::npos) << stage.said();
    }
}

TEST(Tour, ThePersonaPicksTheFormAndNeverTouchesTheCounter) {
    struct Case { tessel::PersonaStyle style; const char* word; };
    const Case cases[] = {{tessel::PersonaStyle::polite, "제가"}, {tessel::PersonaStyle::friendly, "내가"},
                          {tessel::PersonaStyle::cry, "내가"}, {tessel::PersonaStyle::shy, "내가"}};
    for (const auto& c : cases) {
        Stage stage(c.style);
        ASSERT_TRUE(stage.tour.begin(stage.center, stage.defaults));
        EXPECT_NE(stage.said().find(c.word), std::string::npos) << stage.said();
        // Starts at 1 because begin has already shown the first line: three taps lead from (1/4)
        // to (4/4).
        for (int i = 1; i < Tour::lineCount; ++i) stage.tap();
        EXPECT_TRUE(stage.said().starts_with("(4/4) ")) << stage.said();
    }
}

TEST(Tour, EachClickBringsTheNextLineAndTheLastEndsIt) {
    Stage stage;
    ASSERT_TRUE(stage.tour.begin(stage.center, stage.defaults));
    for (int i = 0; i < Tour::lineCount; ++i) {
        EXPECT_EQ(stage.tour.step(), i);
        EXPECT_TRUE(stage.said().starts_with("(" + std::to_string(i + 1) + "/4) ")) << stage.said();
        const auto& line = *stage.center.current();
        EXPECT_TRUE(line.hold);
        EXPECT_EQ(line.seconds, Tour::lineSeconds);
        EXPECT_TRUE(line.atIcon);
        EXPECT_EQ(static_cast<bool>(line.tap), i < 3);
        // Stays last in the loop body: line refers to the current bubble, which the tap replaces.
        if (line.tap) stage.tap();
    }
    // Started again after the end: line 0 once more.
    ASSERT_TRUE(stage.tour.begin(stage.center, stage.defaults));
    EXPECT_EQ(stage.tour.step(), 0);
    EXPECT_TRUE(stage.said().starts_with("(1/4) "));
}

TEST(Tour, TheGuideStartIsSaidEvenWhileMutedAndIsRemembered) {
    Stage stage;
    stage.muted = true;
    EXPECT_FALSE(stage.tour.show(0, stage.center));  // not asked for: the mute holds it back
    // A refused show leaves no step behind, so the tour does not count as running.
    EXPECT_EQ(stage.tour.step(), std::nullopt);
    EXPECT_TRUE(stage.tour.begin(stage.center, stage.defaults));
    EXPECT_TRUE(stage.tour.asked());
    EXPECT_EQ(stage.defaults.value(Tour::seenKey), platform::SettingsValue(true));
    // The lines are numbered 0 to 3, so 4 is one past the end and is refused even though the tour
    // is running.
    EXPECT_FALSE(stage.tour.show(4, stage.center));
}
