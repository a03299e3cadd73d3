/*
 * Defines the choice of render style together with its text form and the list of its values that
 * generic enum code walks.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How characters are rendered.
enum class RenderStyle : std::uint8_t { auto_, pixel, illustration };

constexpr std::string_view rawValue(RenderStyle style) {
    switch (style) {
        case RenderStyle::auto_: return "auto";
        case RenderStyle::pixel: return "pixel";
        case RenderStyle::illustration: return "illustration";
    }
    // Reached for a value outside the enumerators, which then reads as auto.
    return "auto";
}

}  // namespace kettlemoor

// The order here sets the row order of the style comparison.
template <>
struct tessel::EnumCases<kettlemoor::RenderStyle> {
    static constexpr std::array values{kettlemoor::RenderStyle::auto_, kettlemoor::RenderStyle::pixel,
                                       kettlemoor::RenderStyle::illustration};
};
