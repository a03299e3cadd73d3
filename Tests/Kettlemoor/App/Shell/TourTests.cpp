#include <gtest/gtest.h>

#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;

namespace {

struct Stage {
    explicit Stage(tessel::PersonaStyle style = tessel::PersonaStyle::friendly) : style(style) {}
    tessel::PersonaStyle style;
    bool muted = false;
    platform::ManualQueue queue;
    SpeechBubbleCenter center{queue, [this] { return muted; }, [] { return false; }};
    platform::MemorySettingsStore defaults;
    Tour tour{[this] { return tessel::Persona{"콩이", style, {}}; },
              [] { return tessel::Persona::Day{std::chrono::seconds(1'750'000'000)}; }};

    std::string said() const { return center.current() ? center.current()->text : ""; }
    void tap() { center.current()->tap(); }
};

}  // namespace

TEST(Tour, LinesComeInBothFormsWithTheirCounters) {
    for (const bool polite : {false, true}) {
        const auto lines = Tour::lines(polite);
        for (int i = 0; i < Tour::lineCount; ++i) {
            EXPECT_TRUE(lines[i].starts_with("(" + std::to_string(i + 1) + "/4) ")) << lines[i];
        }
        EXPECT_NE(lines[0].find(polite ? "제가" : "내가"), std::string::npos);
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
    EXPECT_EQ(stage.tour.step(), std::nullopt);
    EXPECT_TRUE(stage.tour.begin(stage.center, stage.defaults));
    EXPECT_TRUE(stage.tour.asked());
    EXPECT_EQ(stage.defaults.value(Tour::seenKey), platform::SettingsValue(true));
    EXPECT_FALSE(stage.tour.show(4, stage.center));
}
