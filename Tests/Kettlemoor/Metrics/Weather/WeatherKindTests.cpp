/*
 * Checks how weather symbol codes become a kind and a night flag, and pins the raw names and
 * Korean texts of the kinds. The symbol table compares both halves of the result at once. The raw
 * names are checked in both directions, from case to text and back.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"

namespace kettlemoor {
namespace {

TEST(WeatherKind, SymbolCodesMapByTheirBaseAndSuffix) {
    struct Case {
        const char* symbol;
        WeatherKind kind;
        std::optional<bool> night;
    };
    // The flag has three states: true for night, false for another suffix such as day or
    // polartwilight, and nullopt without a suffix. Thunder wins over rain in
    // "heavyrainshowersandthunder_night", and sleet counts as snow. A base that matches nothing
    // falls back to clear but keeps its suffix, so "tornado_day" gives clear and false.
    const Case cases[] = {
        {"partlycloudy_night", WeatherKind::partly, true},
        {"fair_day", WeatherKind::partly, false},
        {"cloudy", WeatherKind::cloudy, std::nullopt},
        {"clearsky_polartwilight", WeatherKind::clear, false},
        {"", WeatherKind::clear, std::nullopt},
        {"__", WeatherKind::clear, std::nullopt},
        {"fog", WeatherKind::fog, std::nullopt},
        {"heavyrainshowersandthunder_night", WeatherKind::thunder, true},
        {"lightsleet", WeatherKind::snow, std::nullopt},
        {"heavysnowshowers_day", WeatherKind::snow, false},
        {"lightrainshowers_day", WeatherKind::rain, false},
        {"CLOUDY_NIGHT", WeatherKind::cloudy, true},     // any case
        {"_rain__night", WeatherKind::rain, true},       // empty pieces dropped
        {"cloudy_day_night", WeatherKind::cloudy, false},// only the second piece counts
        {"fogbank", WeatherKind::clear, std::nullopt},   // fog and cloudy must match exactly
        {"mostlycloudy", WeatherKind::clear, std::nullopt},
        {"partlycloudyish", WeatherKind::partly, std::nullopt},
        {"tornado_day", WeatherKind::clear, false},      // an unknown code
    };
    for (const auto& c : cases) EXPECT_EQ(kindFromSymbol(c.symbol), (SymbolKind{c.kind, c.night})) << c.symbol;
}

TEST(WeatherKind, RawValuesAreTheNamesInOrder) {
    const char* names[] = {"clear", "partly", "cloudy", "fog", "rain", "snow", "thunder"};
    // An assertion, because the loop indexes both lists by the same i and would run past the
    // shorter one.
    ASSERT_EQ(std::size(tessel::allCases<WeatherKind>()), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(rawValue(tessel::allCases<WeatherKind>()[i]), names[i]);
        EXPECT_EQ(tessel::fromRawValue<WeatherKind>(std::string_view(names[i])), tessel::allCases<WeatherKind>()[i]);
    }
    // Raw names match by exact case, unlike the symbol codes above.
    EXPECT_EQ(tessel::fromRawValue<WeatherKind>(std::string_view("Clear")), std::nullopt);
    EXPECT_EQ(tessel::fromRawValue<WeatherKind>(std::string_view("sunny")), std::nullopt);
}

TEST(WeatherKind, TheThunderQuipEndsInOneEllipsisCharacter) {
    EXPECT_EQ(quips(WeatherKind::thunder)[0], "쾅! 무서워요\u2026");
    EXPECT_EQ(quips(WeatherKind::thunder)[1], "꼭 안아 주세요");
    EXPECT_EQ(phrase(WeatherKind::partly), (std::pair<std::string, std::string>{"구름이 조금 있어", "구름이 조금 있어요"}));
    EXPECT_EQ(title(WeatherKind::thunder), "천둥 번개");
}

}  // namespace
}  // namespace kettlemoor
