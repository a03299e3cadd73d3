/*
 * Defines the accent palettes, the text for each, and the list that generic enum code can walk.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The accent palette of the pages.
enum class AppPalette : std::uint8_t { strawberry, mint, lavender, lemon, sky, plain };

constexpr std::string_view rawValue(AppPalette palette) {
    switch (palette) {
        case AppPalette::strawberry: return "strawberry";
        case AppPalette::mint: return "mint";
        case AppPalette::lavender: return "lavender";
        case AppPalette::lemon: return "lemon";
        case AppPalette::sky: return "sky";
        case AppPalette::plain: return "plain";
    }
    // Reached only by a number outside the enumerators, such as a cast from 9; it then reads as
    // strawberry.
    return "strawberry";
}

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::AppPalette> {
    using P = kettlemoor::AppPalette;
    // Kept by hand in the enum's order; a new palette must be added here and in rawValue.
    static constexpr std::array values{P::strawberry, P::mint, P::lavender, P::lemon, P::sky, P::plain};
};
