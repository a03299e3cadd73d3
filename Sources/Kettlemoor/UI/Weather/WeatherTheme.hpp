#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The colours of the weather orb's stand. The raw text is what the settings keep.
enum class WeatherTheme { cream, strawberry, mint, lavender, sky };

struct WeatherThemes {
    WeatherThemes() = delete;

    // "#RRGGBB" texts.
    struct Colors {
        std::string_view stand;      // the foot and the band
        std::string_view hearts;     // the three hearts on the foot
        std::string_view plate;      // the label plate
        std::string_view highlight;  // the plate's highlight
        std::string_view outline;    // outlines, the plate's text, the glass's outer ring
    };

    static constexpr std::array<WeatherTheme, 5> all{WeatherTheme::cream, WeatherTheme::strawberry,
                                                     WeatherTheme::mint, WeatherTheme::lavender, WeatherTheme::sky};

    static std::string_view rawValue(WeatherTheme theme);
    // Exactly the five raw texts; none for anything else.
    static std::optional<WeatherTheme> fromRaw(std::string_view raw);
    // The Korean label, localised.
    static std::string label(WeatherTheme theme);
    static const Colors& colors(WeatherTheme theme);
};

}  // namespace kettlemoor
