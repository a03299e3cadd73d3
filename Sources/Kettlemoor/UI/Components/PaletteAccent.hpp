#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Models/AppPalette.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopTool.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// A palette's own accent colour; none for the plain palette.
std::optional<viewkit::Color> accent(AppPalette palette);

// The palette's accent, or the desktop's where the palette has none.
viewkit::Color paletteAccent(AppPalette palette);

// The colour of a kind of card under the palette: under strawberry each card's own sticker
// colour, under the other coloured palettes their accent for every card, none under plain.
std::optional<viewkit::Color> tint(AppPalette palette, DesktopTool tool);

// The palette's name as the look-and-feel card shows it.
std::string label(AppPalette palette);

}  // namespace kettlemoor
