/*
 * Keeps one constant table of each theme's raw text, label and stand colours, and answers the
 * lookups of WeatherThemes from it through row().
 */
#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

struct ThemeRow {
    std::string_view raw;
    std::string_view label;
    WeatherThemes::Colors colors;
};

const ThemeRow& row(WeatherTheme theme) {
    static constexpr std::array<ThemeRow, 5> rows{{
        {"cream", "크림", {"#F3E2C0", "#E39BA8", "#E8B88A", "#F3CFA6", "#5A3E36"}},
        {"strawberry", "딸기우유", {"#FFD6E0", "#F59AB5", "#FFB3C7", "#FFD0DC", "#7A3B4E"}},
        {"mint", "민트", {"#CDEFE0", "#7FC4A8", "#9ED9BF", "#C2EAD7", "#285447"}},
        {"lavender", "라벤더", {"#E4DAF7", "#A88FDB", "#CDBDF0", "#E0D6F7", "#4E3F78"}},
        {"sky", "하늘", {"#D3EAFB", "#7FB7E3", "#A9D3F2", "#CBE5F8", "#2F4F6E"}},
    }};
    // The enum value is the index, so the rows have to stay in the order in which WeatherTheme
    // declares its cases: sky is 4 and reads the fifth row.
    return rows[static_cast<std::size_t>(theme)];
}

}  // namespace

std::string_view WeatherThemes::rawValue(WeatherTheme theme) { return row(theme).raw; }

std::optional<WeatherTheme> WeatherThemes::fromRaw(std::string_view raw) {
    for (const WeatherTheme theme : all) {
        if (row(theme).raw == raw) return theme;
    }
    return std::nullopt;
}

std::string WeatherThemes::label(WeatherTheme theme) { return tessel::L(row(theme).label); }

// The reference points into the static table, so it stays valid after the call.
const WeatherThemes::Colors& WeatherThemes::colors(WeatherTheme theme) { return row(theme).colors; }

}  // namespace kettlemoor
