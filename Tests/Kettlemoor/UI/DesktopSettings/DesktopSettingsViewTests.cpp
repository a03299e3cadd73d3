/*
 * Checks the settings page as a whole: the greeting and friend count at the top, the list of
 * desktop toggles, the order of the cards, the modes that show one card, and the sticky, Mac and
 * portrait parts. Most tests build a new Page, change a setting through its store object or a
 * pressed control, and look at what is then drawn. The greeting and the portrait cache are reached
 * through static functions instead, and the sticky card's tint by rendering the view to an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/PageFixture.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;
using desktopsettings::Page;
using namespace std::chrono_literals;

TEST(DesktopSettingsView, GreetsByMonthDayAndHour) {
    struct Case {
        std::optional<int> month, day, hour;
        const char* line;
    };
    // The date goes before the hour: October 24 to 31 and December have their own lines, even at
    // 22h or 3h. Otherwise 5 to 11 is morning, 12 to 19 is daytime, and 20 to 4 is late. The cases
    // sit on both sides of these borders.
    const Case cases[] = {
        {10, 24, 9, "🎃 오늘은 살짝 으스스하게"}, {10, 31, 22, "🎃 오늘은 살짝 으스스하게"},
        {10, 23, 9, "좋은 아침이에요"},           {11, 1, 9, "좋은 아침이에요"},
        {12, 1, 3, "🎄 포근한 12월이에요"},        {12, 31, 15, "🎄 포근한 12월이에요"},
        {5, 2, 4, "늦었어요, 살살 놀아요"},       {5, 2, 5, "좋은 아침이에요"},
        {5, 2, 11, "좋은 아침이에요"},            {5, 2, 12, "오늘도 같이 놀아요"},
        {5, 2, 19, "오늘도 같이 놀아요"},         {5, 2, 20, "늦었어요, 살살 놀아요"},
        {5, 2, 0, "늦었어요, 살살 놀아요"},       {5, 2, std::nullopt, "오늘도 같이 놀아요"},
        {std::nullopt, std::nullopt, 8, "좋은 아침이에요"},
    };
    for (const auto& c : cases) {
        // The -1 is just for the failure message. A missing hour gives the daytime line, and a
        // missing date leaves the hour to decide.
        EXPECT_EQ(DesktopSettingsView::greeting(c.month, c.day, c.hour), c.line)
            << c.month.value_or(-1) << "/" << c.day.value_or(-1) << " " << c.hour.value_or(-1) << "h";
    }
}

TEST(DesktopSettingsView, TheHeaderCountsTheFriendsThatAreOut) {
    Page page;
    // With nobody out the header has its own sentence instead of a count of zero.
    EXPECT_TRUE(page.says("다들 쉬는 중이에요. 하나 깨워 볼까요?"));
    // The three friends are switched on through three different objects, so the header has to add
    // them up and follow changes in each.
    page.motion.cursorBuddy.set(true);
    EXPECT_TRUE(page.says("친구 1명이 나와 있어요"));
    RugPrefs rug = page.rug.prefs.get();
    rug.on = true;
    page.rug.prefs.set(rug);
    EXPECT_TRUE(page.says("친구 2명이 나와 있어요"));
    page.weather.setOn(true);
    EXPECT_TRUE(page.says("친구 3명이 나와 있어요"));
}

TEST(DesktopSettingsView, TheWeatherSwitchStandsBetweenTheCursorBuddyAndTheRug) {
    Page page;
    const auto toggles = DesktopFriends::toggles(
        {page.motion, page.hanging, page.weather, page.meadow, page.folders, page.rug, page.clones});
    std::vector<std::string> titles;
    for (const auto& toggle : toggles) titles.push_back(toggle.title);
    // Must stop on a mismatch, because toggles[2] below is taken to be the weather switch.
    ASSERT_EQ(titles, (std::vector<std::string>{"커서 친구", "대롱대롱 친구", "날씨 창문", "풀밭 친구들", "폴더 친구",
                                                "바탕화면 러그", "복제 친구"}));
    // A reference into the vector, which must stay alive and unchanged. isOn() reads the live
    // setting, so the same toggle answers false before set() and true after it.
    const DesktopToggle& weather = toggles[2];
    EXPECT_FALSE(weather.isOn());
    weather.set(true);
    EXPECT_TRUE(page.weather.on());
    EXPECT_EQ(page.store->boolean("weatherWindow"), true);
    EXPECT_TRUE(weather.isOn());
    EXPECT_FALSE(page.store->value("weatherSize").has_value()) << "the switch writes only its own key";
}

// The menu's clone switch turned on with no clone added yet says where clones are added; with a
// clone, or turned off, it says nothing.
TEST(DesktopSettingsView, TheClonesSwitchSaysWhereClonesAreAddedWhileThereIsNone) {
    Page page;
    std::vector<std::string> told;
    const auto toggles = DesktopFriends::toggles(
        {page.motion, page.hanging, page.weather, page.meadow, page.folders, page.rug, page.clones},
        [&](const std::string& hint) { told.push_back(hint); });
    // The clone switch is the last in the list, as the test of the titles above pins down.
    const DesktopToggle& clones = toggles.back();
    clones.set(true);
    EXPECT_TRUE(page.clones.prefs.get().on);
    EXPECT_EQ(told, std::vector<std::string>{DesktopFriends::noClonesHint()});
    // Neither switching off nor switching on with a clone present adds a hint, so the total stays
    // at the one from the first switch-on.
    clones.set(false);
    auto prefs = page.clones.prefs.get();
    prefs.clones.push_back(CloneSpot{"0F1E2D3C-0000-4000-8000-000000000001", std::nullopt, 0.5, 0});
    page.clones.prefs.set(prefs);
    clones.set(true);
    EXPECT_EQ(told.size(), 1u) << "a clone is there to be seen";
}

TEST(DesktopSettingsView, TheFeatureCardsFollowInPageOrder) {
    Page page;
    page.host.rebuild();
    // Starts below zero so that a first element at the very top of the page still passes.
    double last = -1;
    auto headerSwitch = [](DesktopTool tool) { return "switch." + std::to_string(rawValue(tool)); };
    for (const std::string& id : std::vector<std::string>{"hero.greeting", "sticky.count", headerSwitch(DesktopTool::rug),
                                                          headerSwitch(DesktopTool::weather), "focus.run",
                                                          headerSwitch(DesktopTool::sponsor)}) {
        const auto* element = page.host.find(id);
        // Stops before the null pointer would be used below.
        ASSERT_NE(element, nullptr) << id;
        // Each element must start strictly lower than the one before, so two side by side would
        // fail. The ids are samples from the page, not a full list of its cards.
        EXPECT_GT(element->frame.top(), last) << id;
        last = element->frame.top();
    }
}

TEST(DesktopSettingsView, OneCardModesShowTheirCardAloneAndStickyWins) {
    struct Case {
        bool sticky, sponsor, play;
        std::vector<std::string> shown;
    };
    // When several modes are set, sticky goes before sponsor and sponsor before play. All three
    // set gives the sticky card, and sponsor with play gives the sponsor card. With none set, the
    // whole page is shown.
    const Case cases[] = {
        {false, false, false, {"hero.greeting", "sticky.count", "play.start", "sponsor.now"}},
        {true, false, false, {"sticky.count"}},
        {false, false, true, {"play.start"}},
        {true, false, true, {"sticky.count"}},
        {true, true, true, {"sticky.count"}},
        {false, true, true, {"sponsor.now"}},
    };
    for (const auto& c : cases) {
        Page page;
        page.view.stickyOnly = c.sticky;
        page.view.sponsorOnly = c.sponsor;
        page.view.playOnly = c.play;
        const std::string what = std::string(c.sticky ? "sticky " : "") + (c.sponsor ? "sponsor " : "") + (c.play ? "play" : "");
        // One id stands for each part, and it is checked for absence as well as presence, so a
        // second card showing up would fail.
        for (const std::string id : {"hero.greeting", "sticky.count", "play.start", "sponsor.now"}) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            EXPECT_EQ(page.shows(id), expected) << what << ": " << id;
        }
    }
}

TEST(DesktopSettingsView, TheStickyCardCountsUpToTwentyAndThenStopsAdding) {
    Page page;
    page.view.stickyOnly = true;
    EXPECT_TRUE(page.says("0/20"));
    // Nineteen notes are added directly, which leaves one place for the button to fill.
    for (int i = 0; i < 19; ++i) page.stickies.add({0, 0, 1440, 900});
    EXPECT_TRUE(page.says("19/20"));
    ASSERT_TRUE(page.press("sticky.add"));
    EXPECT_EQ(page.stickies.notes().size(), 20u);
    EXPECT_TRUE(page.says("20/20"));
    // The press still finds the button at the limit, so the unchanged number of notes is what
    // shows that nothing was added.
    ASSERT_TRUE(page.press("sticky.add"));
    EXPECT_EQ(page.stickies.notes().size(), 20u);
}

TEST(DesktopSettingsView, TheStickyCardFadesWhileThereIsNoNote) {
    Page page;
    page.view.stickyOnly = true;
    const QSizeF size(380, 200);
    // The frame's border on the card's left edge, half way down (the card is centred).
    auto border = [&] {
        const QImage image = viewkit::renderToImage(page.view.body(), size, 2, viewkit::Appearance::light, viewkit::Color::white);
        return image.pixelColor(1, image.height() / 2);
    };
    const QColor background = Qt::white;
    // Adds up how far the three channels are from white. White gives 0, and a colour such as (250,
    // 240, 245) gives 5 + 15 + 10 = 30, so a larger number means a stronger border.
    auto distance = [&](const QColor& c) {
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
               std::abs(c.blue() - background.blue());
    };
    // Must be measured before the first note is added, because border() draws the view as it is at
    // that moment.
    const int faded = distance(border());
    page.stickies.add({0, 0, 1440, 900});
    const int full = distance(border());
    // The faded border is still visible. The margin of 10 below keeps a tiny difference in colour
    // from passing as full strength.
    EXPECT_GT(faded, 0);
    EXPECT_GT(full, faded + 10) << "the first note brings the tint to full strength";

    page.settings.palette.set(AppPalette::plain);
    const QColor plain = border();
    // In a grey the channels are nearly equal, while a tint pulls red and blue apart. The limit of
    // 8 leaves room for a slight cast.
    EXPECT_LT(std::abs(plain.red() - plain.blue()), 8) << "no tint under the plain palette";
}

TEST(DesktopSettingsView, TheMacCardIsOnWhileAnyReactionIs) {
    Page page;
    // An unknown id gives false, so the true result below means that the control exists.
    EXPECT_FALSE(page.press("nothing"));
    ASSERT_TRUE(page.press("mac.trash"));
    EXPECT_TRUE(page.motion.macTrash.get());
    EXPECT_EQ(page.store->boolean("macTrash"), true);
    // One reaction must not bring another with it, yet it is enough for the card to show its
    // pending part.
    EXPECT_FALSE(page.motion.macDownloads.get());
    EXPECT_TRUE(page.shows("mac.pending"));
}

TEST(DesktopSettingsView, CallingTheFriendsHopsThePortraitOnceUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        Page page;
        // Set before the press, because the hop is checked straight after it. The friends are
        // called once in both runs, and just the hop depends on this setting.
        page.reduced = reduced;
        ASSERT_TRUE(page.press("hero.call"));
        ASSERT_EQ(page.celebrated.size(), 1u);
        EXPECT_EQ(page.view.heroHop(), !reduced);
        // The queue's time moves when the test advances it, so the hop ends without any real
        // waiting.
        page.queue.advance(0.2s);
        EXPECT_FALSE(page.view.heroHop());
    }
}

TEST(DesktopSettingsView, ThePortraitCacheIsRebuiltOnlyForANewCharacter) {
    Page page;
    // A new SpriteLook is made from the settings for each call, so equal results can't come from
    // reusing the same look object.
    const auto first = DesktopSettingsView::heroCache(SpriteLook(page.settings));
    // Palette and text size change the page but not the character, so the cache made above must
    // still be in use.
    page.settings.palette.set(AppPalette::mint);
    page.settings.settingsTextLarge.set(true);
    EXPECT_EQ(DesktopSettingsView::heroCache(SpriteLook(page.settings)), first);
    tessel::DogProfile other = page.settings.profile.get();
    // Flipping the value makes the profile differ whatever its default is.
    other.fluffy = !other.fluffy;
    page.settings.profile.set(other);
    const auto rebuilt = DesktopSettingsView::heroCache(SpriteLook(page.settings));
    EXPECT_NE(rebuilt, first);
    // A second call with the same character must return the rebuilt cache, not build yet another.
    EXPECT_EQ(DesktopSettingsView::heroCache(SpriteLook(page.settings)), rebuilt);
}
