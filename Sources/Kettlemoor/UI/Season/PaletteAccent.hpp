#pragma once

#include "Kettlemoor/UI/AppPalette.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// A palette's own accent colour; the system accent for the plain palette.
viewkit::Color paletteAccent(AppPalette palette);

}  // namespace kettlemoor
