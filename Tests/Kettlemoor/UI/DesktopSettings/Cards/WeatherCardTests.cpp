/*
 * Checks the weather card: its switch and rows, the city and size menus, the stand swatches and
 * the four option switches. Window options are read from page.weather and the store, while the
 * city belongs to page.forecast. Menus are fetched as lists of items whose action() stands for a
 * click, and a list must be fetched again after a change. A city counts as a preset when the whole
 * value matches, not just its name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/WeatherCard.hpp"
#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

namespace {

// Ids that must all be absent while the window is off and present while it is on. The cream swatch
// stands for the whole theme row.
const char* const kRows[] = {"weather.city",     "weather.search",  "weather.size",     "weather.theme.cream",
                             "weather.showTemp", "weather.chatter", "weather.seasonal", "weather.onTop",
                             "details.weather",  "weather.credit"};

std::vector<std::string> titles(const std::vector<viewkit::MenuItem>& items) {
    std::vector<std::string> shown;
    for (const auto& item : items) shown.push_back(item.title);
    return shown;
}

// The positions of the checked items.
std::vector<std::size_t> checked(const std::vector<viewkit::MenuItem>& items) {
    // Returns positions rather than titles, because two cities in the menu can have the same
    // title.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].checked) shown.push_back(i);
    }
    return shown;
}

}  // namespace

TEST(WeatherCard, TheSwitchShowsTheRowsAndWritesOnlyWhetherTheWindowIsOut) {
    Page page;
    for (const char* id : kRows) EXPECT_FALSE(page.shows(id)) << id;
    EXPECT_TRUE(page.says("그 도시 날씨를 담은 작은 수정구슬"));

    ASSERT_TRUE(page.press("switch." + std::to_string(rawValue(DesktopTool::weather))));
    EXPECT_TRUE(page.weather.on());
    EXPECT_EQ(page.store->boolean("weatherWindow"), true);
    // The size stays unset, so the card keeps relying on its default instead of storing a copy of
    // it.
    EXPECT_FALSE(page.store->value("weatherSize").has_value()) << "nothing else is written";
    EXPECT_EQ(page.view.kit().hello(), DesktopTool::weather);
    for (const char* id : kRows) EXPECT_TRUE(page.shows(id)) << id;
    EXPECT_TRUE(page.says("날씨 정보: MET Norway (CC BY 4.0)"));
}

TEST(WeatherCard, TheCityPickerPutsACityThatIsNoPresetFirst) {
    const auto& presets = WeatherCity::presets();
    WeatherCity lookalike = presets.front();  // a searched place named like a preset
    // A small shift in latitude is enough to make it a different city from the preset.
    lookalike.lat += 0.01;
    struct Case {
        const char* what;
        WeatherCity current;
        std::vector<std::string> firstNames;
        std::size_t count;
    };
    // With N presets, a preset as the current city gives N choices in their usual order. Any other
    // city goes in front and gives N + 1. The last two cases show that neither an equal name nor
    // an equal name and position makes a preset; the time zone counts too.
    const Case cases[] = {
        {"a preset", presets[3], {presets[0].name, presets[1].name}, presets.size()},
        {"a searched city", {"Tokyo", 35.68, 139.69, "Asia/Tokyo"}, {"Tokyo", presets[0].name}, presets.size() + 1},
        {"a preset's name elsewhere", lookalike, {presets[0].name, presets[0].name}, presets.size() + 1},
        {"a preset's name in another zone", {presets[1].name, presets[1].lat, presets[1].lon, "UTC"},
         {presets[1].name, presets[0].name}, presets.size() + 1},
    };
    for (const auto& c : cases) {
        const auto choices = WeatherCard::cityChoices(c.current);
        // Must stop on a wrong count, because entries 0 and 1 are read next.
        ASSERT_EQ(choices.size(), c.count) << c.what;
        EXPECT_EQ(choices[0].first, c.firstNames[0]) << c.what;
        EXPECT_EQ(choices[1].first, c.firstNames[1]) << c.what;
        if (c.count > presets.size()) {
            // Names can't tell the two apart here, so this compares the city carried by the entry.
            EXPECT_EQ(choices[0].second, c.current) << c.what;
        }
    }
}

TEST(WeatherCard, ChoosingTheSearchedCityKeepsItAndChoosingAPresetReplacesIt) {
    Page page;
    page.weather.setOn(true);
    const auto& presets = WeatherCity::presets();
    auto cities = page.menu("weather.city");
    ASSERT_EQ(titles(cities).size(), presets.size());
    EXPECT_EQ(checked(cities), std::vector<std::size_t>{0}) << "the first preset is the default";

    // A search found a place that shares the first preset's name.
    WeatherCity found = presets.front();
    // Same name, other longitude: the menu now has two entries with the same title.
    found.lon -= 0.2;
    page.forecast.setCity(found);
    cities = page.menu("weather.city");
    ASSERT_EQ(cities.size(), presets.size() + 1);
    // A check by name alone would mark positions 0 and 1.
    EXPECT_EQ(checked(cities), std::vector<std::size_t>{0}) << "only the searched city is selected";
    cities[0].action();
    EXPECT_EQ(page.forecast.city().get(), found) << "choosing it again changes nothing";

    // The searched city holds position 0, so the first preset has moved to 1. Choosing it drops
    // the extra entry, and the preset returns to 0.
    page.menu("weather.city")[1].action();
    EXPECT_EQ(page.forecast.city().get(), presets.front());
    EXPECT_EQ(page.menu("weather.city").size(), presets.size()) << "the extra item is gone";

    ASSERT_TRUE(page.press("weather.search"));
    // The button just asks for a city, and the page counts the questions.
    EXPECT_EQ(page.cityQuestions, 1);
}

TEST(WeatherCard, TheSizePickerShowsTheSevenStepsAndOnlyAStoredOneInRange) {
    Page page;
    page.weather.setOn(true);
    auto sizes = page.menu("weather.size");
    // Step n stands for 50 + 25n percent, so the default step 2 is 100% and step 5 is 175%.
    EXPECT_EQ(titles(sizes), (std::vector<std::string>{"50% 꼬마", "75%", "100% 보통", "125%", "150%", "175%", "200% 크게"}));
    EXPECT_EQ(checked(sizes), std::vector<std::size_t>{2});
    sizes[5].action();
    EXPECT_EQ(page.store->integer("weatherSize"), 5);

    // The steps run from 0 to 6. A 9 leaves no item checked rather than being shown as the largest
    // size.
    page.weather.setSizeStep(9);
    EXPECT_TRUE(checked(page.menu("weather.size")).empty());
}

TEST(WeatherCard, ExactlyTheChosenStandSwatchIsSelectedAndPickingOneStoresIt) {
    Page page;
    page.weather.setOn(true);
    // Reads the selected state given to assistive technology, drawing again first so that it
    // follows the last press.
    auto selected = [&page] {
        page.host.rebuild();
        std::vector<std::string> names;
        for (const auto& item : page.host.accessibleItems()) {
            if (item.info.selected && item.identity.find("#weather.theme.") != std::string::npos) names.push_back(item.info.label);
        }
        return names;
    };
    EXPECT_EQ(page.marked("weather.theme.").size(), 5u);
    EXPECT_EQ(selected(), std::vector<std::string>{"크림"});
    ASSERT_TRUE(page.press("weather.theme.strawberry"));
    EXPECT_EQ(page.store->string("weatherTheme"), "strawberry");
    EXPECT_EQ(selected(), std::vector<std::string>{"딸기우유"});
    const auto name = page.marked("weather.themeName");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].second, "딸기우유");
    // Pressing the chosen swatch again must keep it, not clear the choice.
    ASSERT_TRUE(page.press("weather.theme.strawberry"));
    EXPECT_EQ(page.weather.theme(), WeatherTheme::strawberry);
}

TEST(WeatherCard, EachSwitchWritesItsOwnKey) {
    struct Case {
        const char* id;
        const char* label;  // the switch's own label, which the row title may shorten
        const char* key;
        // A pointer to the getter lets one loop read the pressed option and the three others.
        bool (WeatherWindow::*read)() const;
    };
    const Case cases[] = {
        {"weather.showTemp", "온도 보이기", "weatherShowTemp", &WeatherWindow::showTemp},
        {"weather.chatter", "클릭하면 한마디", "weatherChatter", &WeatherWindow::chatter},
        {"weather.seasonal", "계절 장식", "weatherSeasonal", &WeatherWindow::seasonal},
        {"weather.onTop", "항상 위에 두기", "weatherOnTop", &WeatherWindow::onTop},
    };
    for (const auto& c : cases) {
        // A new page for each case puts all four options back to their defaults, so one press is
        // the sole change.
        Page page;
        page.weather.setOn(true);
        EXPECT_EQ(page.valueOf(c.label), "1") << c.id << " is on by default";
        ASSERT_TRUE(page.press(c.id)) << c.id;
        EXPECT_FALSE((page.weather.*c.read)()) << c.id;
        EXPECT_EQ(page.store->boolean(c.key), false) << c.id;
        for (const auto& other : cases) {
            // Tells the cases apart by address, which works because both loops take them by
            // reference. A copy would never match, and the pressed switch would be checked as if
            // it were another.
            if (&other != &c) {
                EXPECT_TRUE((page.weather.*other.read)()) << c.id << " left " << other.id;
            }
        }
    }
}
