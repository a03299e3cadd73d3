/*
 * Checks how the window's settings are read from the store, written back and announced, and when
 * the window animates. The settings are read as the window is made, so stored values have to be in
 * the harness before make(). Setters write to the store and fire willChange. The animating flag is
 * brought up to date by windowDidChangeOcclusionState(), so the tests send that notice after
 * changing what it depends on.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "WindowTestSupport.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

// A snapshot of the settings, so one comparison covers them all. It is filled by position, here,
// in read() and in the tables: swapping two of the bools would still compile.
struct Read {
    bool on;
    int sizeStep;
    bool onTop;
    WeatherTheme theme;
    bool showTemp, chatter, seasonal;
    friend bool operator==(const Read&, const Read&) = default;
};

Read read(const WeatherWindow& w) {
    return {w.on(), w.sizeStep(), w.onTop(), w.theme(), w.showTemp(), w.chatter(), w.seasonal()};
}

}  // namespace

TEST(WindowSettings, ReadsEachKeyOnceWithItsDefaultForMissingOrWrongKinds) {
    struct Case {
        const char* what;
        SettingsValue::Dictionary stored;
        Read expected;
    };
    // A value of the wrong kind falls back to its default alone, without touching the others: 4.0
    // is no whole-number step, 0 is no Boolean and "pink" is no theme. The wrong Booleans all look
    // like false while their defaults are true, so a lenient read would show up here.
    const Case cases[] = {
        {"nothing stored", {}, {false, 2, true, WeatherTheme::cream, true, true, true}},
        {"every key of its kind",
         {{"weatherWindow", true},
          {"weatherSize", 5},
          {"weatherOnTop", false},
          {"weatherTheme", "mint"},
          {"weatherShowTemp", false},
          {"weatherChatter", false},
          {"weatherSeasonal", false}},
         {true, 5, false, WeatherTheme::mint, false, false, false}},
        {"wrong kinds",
         {{"weatherSize", 4.0},
          {"weatherOnTop", 0},
          {"weatherTheme", "pink"},
          {"weatherShowTemp", "no"},
          {"weatherChatter", std::int64_t(0)},
          {"weatherSeasonal", "false"}},
         {false, 2, true, WeatherTheme::cream, true, true, true}},
        // The switch itself is read leniently, the way a plain Boolean read takes numbers and texts.
        {"switch as a number", {{"weatherWindow", 1}}, {true, 2, true, WeatherTheme::cream, true, true, true}},
        {"switch as a text", {{"weatherWindow", "yes"}}, {true, 2, true, WeatherTheme::cream, true, true, true}},
        {"steps out of range are kept", {{"weatherSize", 9}}, {false, 9, true, WeatherTheme::cream, true, true, true}},
    };
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        h.store = std::make_shared<platform::MemorySettingsStore>(c.stored);
        const WeatherWindow& window = h.make();
        EXPECT_EQ(read(window), c.expected) << c.what;
        // Defaults stay out of the store: it still holds just the keys the case put there.
        EXPECT_EQ(h.store->keys().size(), c.stored.size()) << c.what << ": making the window writes nothing";
    }
}

TEST(WindowSettings, EverySetterStoresItsValueOfItsKindAndAnnouncesTheChange) {
    weathertest::WindowHarness h;
    WeatherWindow& window = h.make();
    int announced = 0;
    auto watch = window.willChange.connect([&] { ++announced; });

    window.setOn(true);
    window.setSizeStep(-3);  // not clamped
    window.setOnTop(false);
    window.setTheme(WeatherTheme::lavender);
    window.setShowTemp(false);
    window.setChatter(false);
    window.setSeasonal(false);

    // One announcement for each of the seven setters; every value set above differs from its
    // default.
    EXPECT_EQ(announced, 7);
    EXPECT_EQ(h.store->value("weatherWindow"), SettingsValue(true));
    EXPECT_EQ(h.store->value("weatherSize"), SettingsValue(-3));
    EXPECT_EQ(h.store->value("weatherOnTop"), SettingsValue(false));
    EXPECT_EQ(h.store->value("weatherTheme"), SettingsValue("lavender"));
    EXPECT_EQ(h.store->value("weatherShowTemp"), SettingsValue(false));
    EXPECT_EQ(h.store->value("weatherChatter"), SettingsValue(false));
    EXPECT_EQ(h.store->value("weatherSeasonal"), SettingsValue(false));
    EXPECT_EQ(window.sizeStep(), -3);

    // The values survive a relaunch.
    weathertest::WindowHarness again;
    // A second harness with the same store plays the next launch: its new window has nothing but
    // the stored values to go by.
    again.store = h.store;
    EXPECT_EQ(read(again.make()), (Read{true, -3, false, WeatherTheme::lavender, false, false, false}));
}

TEST(WindowSettings, AnimatesOnlyWhileOnSeenAwakeAndMotionAllowed) {
    struct Case {
        bool on, seen, hasPanel, asleep, reduceMotion;
        bool animating;
    };
    // The first row meets every condition, and each later row breaks exactly one, so each
    // condition is shown to stop the animation by itself.
    const Case cases[] = {
        {true, true, true, false, false, true},   {false, true, true, false, false, false},
        {true, false, true, false, false, false}, {true, true, false, false, false, false},
        {true, true, true, true, false, false},   {true, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        weathertest::FakePanel panel;
        panel.seen = c.seen;
        h.reduceMotion = c.reduceMotion;
        WeatherWindow& window = h.make();
        window.setOn(c.on);
        // Whether the window is seen is asked of the panel, so without one it can't animate even
        // when the row says seen.
        if (c.hasPanel) window.setPanel(&panel);
        window.setAsleep(c.asleep);
        window.windowDidChangeOcclusionState();
        EXPECT_EQ(window.animating(), c.animating)
            << "on " << c.on << " seen " << c.seen << " panel " << c.hasPanel << " asleep " << c.asleep
            << " reduced " << c.reduceMotion;
    }
}

TEST(WindowSettings, AnimatingIsAnnouncedOnlyWhenItChanges) {
    weathertest::WindowHarness h;
    weathertest::FakePanel panel;
    WeatherWindow& window = h.make();
    window.setOn(true);
    window.setPanel(&panel);
    int announced = 0;
    // Connected only now, so the announcements of setOn() and the panel's arrival aren't counted.
    auto watch = window.willChange.connect([&] { ++announced; });

    window.windowDidChangeOcclusionState();
    window.windowDidChangeOcclusionState();
    // The first notice turns animating on and announces it; the second finds nothing new.
    EXPECT_EQ(announced, 1);
    panel.seen = false;
    window.windowDidChangeOcclusionState();
    EXPECT_FALSE(window.animating());
    EXPECT_EQ(announced, 2);
    // A change of the switch waits for the next occlusion notice.
    panel.seen = true;
    window.setOn(false);
    // This one is the switch's own announcement. The flag was already false from the covered
    // panel, so the notice below changes nothing and the count stays at 3.
    EXPECT_EQ(announced, 3);
    window.windowDidChangeOcclusionState();
    EXPECT_FALSE(window.animating());
    EXPECT_EQ(announced, 3);
}
