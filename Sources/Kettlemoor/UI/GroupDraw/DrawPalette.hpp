#pragma once

#include <array>
#include <cstddef>

#include "ViewKit/Color.hpp"

namespace kettlemoor::DrawPalette {

// The colours the entry chips, the wheel's segments and the papers share; entry i takes colour
// i modulo 6.
inline constexpr std::array<viewkit::Color, 6> colors{
    viewkit::Color::rgb(0.96, 0.55, 0.45), viewkit::Color::rgb(0.98, 0.78, 0.35),
    viewkit::Color::rgb(0.55, 0.80, 0.48), viewkit::Color::rgb(0.42, 0.72, 0.90),
    viewkit::Color::rgb(0.70, 0.58, 0.92), viewkit::Color::rgb(0.95, 0.60, 0.80),
};

inline const viewkit::Color& color(std::size_t index) { return colors[index % colors.size()]; }

}  // namespace kettlemoor::DrawPalette
