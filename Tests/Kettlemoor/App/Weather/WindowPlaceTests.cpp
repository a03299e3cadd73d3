/*
 * Checks where the panel is put and remembered, and how a typed name becomes the service's city.
 * Positions go from the panel's frame into the store as two numbers and come back through
 * storedOrigin(). City searches run on the manual queue, so their answers arrive only when the
 * test advances the clock.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "WindowTestSupport.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using platform::SettingsValue;

TEST(WindowPlace, ResetPutsThePanelInTheLowerRightCornerAndStoresIt) {
    struct Case {
        const char* what;
        std::optional<desktop::Rect> visible;
        double width;
        desktop::Point origin;
    };
    // The corner keeps 24 points from the right and bottom edges: 0 + 1440 - 160 - 24 = 1256 and
    // 25 + 24 = 49. With no screen the frame counts as zero, which gives 0 - 160 - 24 = -184.
    const Case cases[] = {
        {"a screen under a menu bar", desktop::Rect{0, 25, 1440, 875}, 160, {1256, 49}},
        {"a second screen to the left", desktop::Rect{-1920, 0, 1920, 1050}, 320, {-344, 24}},
        {"no screen", std::nullopt, 160, {-184, 24}},
    };
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        weathertest::FakePanel panel;
        // The width comes from the panel, not from the size setting: the window stays at its
        // default step while 320 decides the second case.
        panel.at.width = c.width;
        h.visibleFrame = c.visible;
        WeatherWindow& window = h.make();
        window.setPanel(&panel);
        window.resetPosition();
        EXPECT_EQ(panel.at.origin(), c.origin) << c.what;
        EXPECT_EQ(h.store->value("weatherX"), SettingsValue(c.origin.x)) << c.what;
        EXPECT_EQ(h.store->value("weatherY"), SettingsValue(c.origin.y)) << c.what;
        EXPECT_EQ(window.storedOrigin(), c.origin) << c.what;
    }
}

TEST(WindowPlace, WithoutAPanelNothingMovesOrIsStored) {
    weathertest::WindowHarness h;
    // A screen is given, so only the absent panel can be what holds the reset back.
    h.visibleFrame = desktop::Rect{0, 0, 800, 600};
    WeatherWindow& window = h.make();
    window.resetPosition();
    window.dragEnded();
    EXPECT_TRUE(h.store->keys().empty());
}

TEST(WindowPlace, ADragStoresTheNewOriginAndAClickStoresNothing) {
    weathertest::WindowHarness h;
    weathertest::FakePanel panel;
    WeatherWindow& window = h.make();
    window.setPanel(&panel);
    window.clicked();
    EXPECT_FALSE(h.store->has("weatherX"));
    // Moves the panel behind the window's back; dragEnded() has to read the frame itself to learn
    // the new origin.
    panel.at.x = 640.5;
    panel.at.y = 12;
    window.dragEnded();
    EXPECT_EQ(h.store->value("weatherX"), SettingsValue(640.5));
    EXPECT_EQ(h.store->value("weatherY"), SettingsValue(12.0));
}

TEST(WindowPlace, TheStoredOriginNeedsBothNumbers) {
    struct Case {
        SettingsValue::Dictionary stored;
        std::optional<desktop::Point> origin;
    };
    // A whole number such as 20 will do as well as 20.0, but the text "10" won't, and one unusable
    // half drops the whole origin.
    const Case cases[] = {
        {{{"weatherX", 10.5}, {"weatherY", 20}}, desktop::Point{10.5, 20}},
        {{{"weatherX", 10.5}}, std::nullopt},
        {{{"weatherX", "10"}, {"weatherY", 20.0}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        h.store = std::make_shared<platform::MemorySettingsStore>(c.stored);
        EXPECT_EQ(h.make().storedOrigin(), c.origin);
    }
}

TEST(WindowCity, AFoundCityBecomesTheWeathersCityAndAMissTellsTheTypedText) {
    struct Case {
        const char* what;
        std::optional<std::string> typed;
        bool found;
        std::vector<std::string> searched;
        std::vector<std::string> notFound;
    };
    // The cancelled case has a city ready to be found, so an unchanged city shows that no search
    // ran.
    const Case cases[] = {
        {"cancelled", std::nullopt, true, {}, {}},
        {"found, blanks kept for the search to trim", std::string("  Tokyo "), true, {"  Tokyo "}, {}},
        {"not found: the alert quotes the text as typed", std::string("   "), false, {"   "}, {"   "}},
    };
    const WeatherCity tokyo{"도쿄", 35.68, 139.69, "Asia/Tokyo"};
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        h.typed = c.typed;
        if (c.found) h.found = tokyo;
        const WeatherCity before = h.service.city().get();
        WeatherWindow& window = h.make();
        window.askForCity();
        EXPECT_EQ(h.service.city().get(), before) << c.what << ": nothing changes before the search ends";
        // The harness answers a search after 0.5 s by default, so one second is enough for it to
        // end.
        h.queue.advance(1s);
        EXPECT_EQ(h.searched, c.searched) << c.what;
        EXPECT_EQ(h.notFound, c.notFound) << c.what;
        EXPECT_EQ(h.service.city().get(), c.found && c.typed ? tokyo : before) << c.what;
    }
}

TEST(WindowCity, OverlappingSearchesEachSetTheirCityAndTheLastToFinishDecides) {
    weathertest::WindowHarness h;
    WeatherWindow& window = h.make();
    h.typed = "Paris";
    h.found = WeatherCity{"파리", 48.85, 2.35, "Europe/Paris"};
    h.searchSeconds = 1;
    window.askForCity();
    h.typed = "Tokyo";
    h.found = WeatherCity{"도쿄", 35.68, 139.69, "Asia/Tokyo"};
    // Paris answers at 1 s and Tokyo at 0.5 s. The later search doesn't cancel the earlier one, so
    // at 0.6 s the city is Tokyo and at 1.2 s Paris has replaced it.
    h.searchSeconds = 0.5;
    window.askForCity();
    h.queue.advance(0.6s);
    EXPECT_EQ(h.service.city().get().name, "도쿄");
    h.queue.advance(0.6s);
    EXPECT_EQ(h.searched, (std::vector<std::string>{"Paris", "Tokyo"}));
    EXPECT_EQ(h.service.city().get().name, "파리");
}
