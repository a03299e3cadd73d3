#pragma once

#include <optional>

#include "Kettlemoor/Drift/DriftTypes.hpp"
#include "Kettlemoor/UI/AppPalette.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// The label colours of the guard's and the day record's views: focus green, drift orange,
// neutral the system grey at 0.55; an away block (no label) is a faded blue-grey.
viewkit::Color labelColor(DriftLabel label);
viewkit::Color awayColor();

// The tint of the guard's and the day record's cards under a palette: the guard's own sticker
// colour under strawberry, the palette's accent under the others, none under plain.
std::optional<viewkit::Color> driftTint(AppPalette palette);

}  // namespace kettlemoor
