#pragma once

#include <optional>

#include "Kettlemoor/UI/AppPalette.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// A palette's own accent colour; none for the plain palette.
std::optional<viewkit::Color> accent(AppPalette palette);

// The palette's accent, or the desktop's where the palette has none.
viewkit::Color paletteAccent(AppPalette palette);

}  // namespace kettlemoor
