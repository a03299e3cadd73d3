/*
 * Tests the focus card through clicks on the settings page, with results read from the focus and
 * breath centers behind it. The cases cover starting and ending a session, the theme swatches and
 * how gifts widen them, the goal and size pickers, the switches, and the breathing break. Most set
 * a center's state first and then press a control or read the page. Table-driven cases make a new
 * Page for each row, so stored choices don't carry over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/FocusCard.hpp"
#include "PageFixture.hpp"
#include "Support/HostLabels.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

TEST(FocusCard, TheHeaderButtonStartsASessionAndEndsIt) {
    Page page;
    EXPECT_TRUE(page.says("집중 시작"));
    ASSERT_TRUE(page.press("focus.run"));
    ASSERT_TRUE(page.focus.running());
    // A session started from this button carries no task.
    EXPECT_FALSE(page.focus.task().has_value());
    EXPECT_TRUE(page.says("그만하기"));
    // The same control ends the session, so its action depends on whether one is running.
    ASSERT_TRUE(page.press("focus.run"));
    EXPECT_FALSE(page.focus.running());
    EXPECT_TRUE(page.says("집중 시작"));
}

TEST(FocusCard, GiftColoursAreOfferedWhenOpenOrChosenAndKeepTheirPlace) {
    const std::vector<std::string> plain{"lavender", "strawberry", "mint", "lemon", "sky"};
    struct Case {
        const char* what;
        int unlocked;  // gifts opened, in their order: peach is the second, cocoa the seventh
        FocusTheme current;
        std::vector<std::string> shown;
    };
    // Gift colours follow the five plain ones in a fixed order. A chosen colour is offered even
    // when its gift is closed, as in the last row, where cocoa comes straight after sky and peach
    // stays hidden.
    const Case cases[] = {
        {"no gift", 0, FocusTheme::lavender, plain},
        {"peach open", 2, FocusTheme::mint, {"lavender", "strawberry", "mint", "lemon", "sky", "peach"}},
        {"both open", 7, FocusTheme::sky, {"lavender", "strawberry", "mint", "lemon", "sky", "peach", "cocoa"}},
        {"cocoa chosen, not open", 0, FocusTheme::cocoa, {"lavender", "strawberry", "mint", "lemon", "sky", "cocoa"}},
    };
    for (const auto& c : cases) {
        Page page;
        // Each call opens the next gift in line, so reaching peach takes two calls and cocoa
        // seven.
        for (int i = 0; i < c.unlocked; ++i) page.gifts.unlock();
        page.focus.setTheme(c.current);
        std::vector<std::string> shown;
        // The trailing dot keeps focus.themeName out of the swatches.
        for (const auto& [theme, name] : page.marked("focus.theme.")) shown.push_back(theme);
        EXPECT_EQ(shown, c.shown) << c.what;
        const auto name = page.marked("focus.themeName");
        ASSERT_EQ(name.size(), 1u) << c.what;
        EXPECT_EQ(name[0].second, label(c.current)) << c.what << ": the chosen theme's name";
    }
}

TEST(FocusCard, PickingASwatchSetsTheWidgetColour) {
    Page page;
    ASSERT_TRUE(page.press("focus.theme.mint"));
    EXPECT_EQ(page.focus.theme(), FocusTheme::mint);
    // Stored by name, not by position.
    EXPECT_EQ(page.store->string("focus.theme"), "mint");
}

TEST(FocusCard, TheGoalPickerSelectsOnlyItsOwnMinutes) {
    EXPECT_EQ(FocusCard::goalChoices(),
              (std::vector<std::pair<std::string, std::int64_t>>{{"끄기", 0}, {"15분", 15}, {"25분", 25}, {"50분", 50}}));
    Page page;
    EXPECT_EQ(page.valueOf("목표 시간"), "25분") << "25 minutes when nothing is stored";
    // 40 is a valid goal that the picker has no segment for. It must show no selection rather than
    // the nearest choice.
    page.focus.setGoalMinutes(40);
    EXPECT_EQ(page.valueOf("목표 시간"), std::nullopt) << "no segment is selected";
    // Segments are pressed by position: 0 is the choice that turns the goal off, stored as 0
    // minutes.
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "목표 시간", 0));
    EXPECT_EQ(page.focus.goalMinutes(), 0);
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "위젯 크기", 2));
    EXPECT_EQ(page.focus.size(), FocusSize::large);
}

TEST(FocusCard, EachSwitchWritesItsOwnSetting) {
    struct Case {
        const char* id;
        const char* label;
        // Reads the setting from its center, not from the page. Four of the rows differ in which
        // center they ask, so one signature covers focus and breath alike.
        std::function<bool(Page&)> read;
        bool initially;
    };
    const Case cases[] = {
        {"focus.sound", "목표 달성 소리", [](Page& p) { return p.focus.sound(); }, true},
        {"focus.menuBar", "트레이에 시간 보이기", [](Page& p) { return p.focus.showInMenuBar(); }, true},
        {"focus.menuEmoji", "트레이 시간에 이모지 붙이기", [](Page& p) { return p.focus.menuEmoji(); }, true},
        {"focus.offer", "집중이 끝나면 숨 고르기 제안", [](Page& p) { return p.breath.offerAfterFocus(); }, false},
        {"focus.bowl", "숨 고르기 싱잉볼 소리", [](Page& p) { return p.breath.sound(); }, true},
    };
    for (const auto& c : cases) {
        Page page;
        // A switch reports its state to accessibility as "1" or "0", so this checks the starting
        // value on the page itself.
        EXPECT_EQ(page.valueOf(c.label), c.initially ? "1" : "0") << c.id;
        ASSERT_TRUE(page.press(c.id)) << c.id;
        EXPECT_EQ(c.read(page), !c.initially) << c.id;
        for (const auto& other : cases) {
            // Rows are told apart by address. The others must keep their starting values, which
            // catches a switch wired to a neighbour's setting.
            if (&other != &c) {
                EXPECT_EQ(other.read(page), other.initially) << c.id << " left " << other.id;
            }
        }
    }
}

TEST(FocusCard, TheEmojiSwitchIsOffLimitsWhileTheMenuBarClockIsOff) {
    Page page;
    page.focus.setShowInMenuBar(false);
    // The press succeeds as a click although the disabled switch ignores it. Repeating it once the
    // clock is shown proves that the click does reach the switch.
    ASSERT_TRUE(page.press("focus.menuEmoji"));
    EXPECT_TRUE(page.focus.menuEmoji()) << "kept as stored";
    page.focus.setShowInMenuBar(true);
    ASSERT_TRUE(page.press("focus.menuEmoji"));
    EXPECT_FALSE(page.focus.menuEmoji());
}

TEST(FocusCard, TheBreathingButtonOpensTheBreakUnlessOneIsUnderWay) {
    struct Case {
        const char* what;
        BreathStage before, after;
    };
    // The flag in ready() tells an offered break (true) from one opened by hand (false), so
    // pressing the button on an offer turns it into the latter. A break already breathing keeps
    // its stage and its value of 100.
    const Case cases[] = {
        {"idle", BreathStage::idle(), BreathStage::ready(false)},
        {"offered", BreathStage::ready(true), BreathStage::ready(false)},
        {"done", BreathStage::done("잘했어요"), BreathStage::ready(false)},
        {"breathing", BreathStage::breathing(100), BreathStage::breathing(100)},
    };
    for (const auto& c : cases) {
        Page page;
        page.breath.seed(c.before, 0);
        ASSERT_TRUE(page.press("focus.breathe")) << c.what;
        EXPECT_EQ(page.breath.stage(), c.after) << c.what;
    }
}

TEST(FocusCard, TodaysBreaksShowFromTheFirstOne) {
    Page page;
    EXPECT_FALSE(page.shows("focus.breaths"));
    // The second argument sets today's count of breaks. At zero the row is absent altogether, and
    // with 2 it shows the number.
    page.breath.seed(BreathStage::idle(), 2);
    EXPECT_TRUE(page.says("오늘 2번"));
}
