#pragma once

#include <optional>
#include <vector>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The card of the settings pages in a feature's tint: padded 12, radius 16, the tint faint
// behind (0.16 in the dark appearance, 0.1 in the light) and outlined at 0.35; without a tint,
// the plain Panel.
viewkit::View TintedPanel(const std::optional<viewkit::Color>& tint, std::vector<viewkit::View> content);

}  // namespace kettlemoor
