#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The colour themes of focus sessions, also the rug's colour. Raw texts are the case names.
enum class FocusTheme : std::uint8_t { lavender, strawberry, mint, lemon, sky, peach, cocoa };

std::string_view rawValue(FocusTheme theme);
// The Korean colour name, localised.
std::string label(FocusTheme theme);
// The theme's emoji: it leads the focus clock and marks the theme in the rug's colour menus.
std::string_view menuEmoji(FocusTheme theme);
// peach and cocoa are sponsor gifts.
std::optional<SponsorGift> gift(FocusTheme theme);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::FocusTheme> {
    static constexpr std::array values{kettlemoor::FocusTheme::lavender, kettlemoor::FocusTheme::strawberry,
                                       kettlemoor::FocusTheme::mint,     kettlemoor::FocusTheme::lemon,
                                       kettlemoor::FocusTheme::sky,      kettlemoor::FocusTheme::peach,
                                       kettlemoor::FocusTheme::cocoa};
};
