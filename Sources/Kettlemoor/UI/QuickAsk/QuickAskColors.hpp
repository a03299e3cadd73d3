#pragma once

#include <array>
#include <string_view>

#include "Kettlemoor/Models/QuickAskOptions.hpp"

namespace kettlemoor {

// The quick-ask panel's background, ink and accent for a theme, as "#RRGGBB"; the accent is the
// same in both appearances.
std::array<std::string_view, 3> quickAskHexes(QuickAskTheme theme, bool dark);

// The text size in points and the width of the card's content in points.
double quickAskPoints(QuickAskTextSize size);
double quickAskWidth(QuickAskTextSize size);

}  // namespace kettlemoor
