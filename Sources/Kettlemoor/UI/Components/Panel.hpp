#pragma once

#include <vector>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The card of the pages: its content stacked from the leading edge, 8 apart, padded, as wide as
// offered, over a faint rounded rectangle.
viewkit::View Panel(std::vector<viewkit::View> content);
// The tinted card: more padding and rounder corners, filled with the tint (stronger in dark
// appearance) and edged inside with it.
viewkit::View Panel(viewkit::Color tint, std::vector<viewkit::View> content);

}  // namespace kettlemoor
