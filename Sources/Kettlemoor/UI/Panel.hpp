#pragma once

#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The card of the pages: its content stacked from the leading edge, padded, as wide as offered,
// over a faint rounded rectangle.
viewkit::View Panel(std::vector<viewkit::View> content);

}  // namespace kettlemoor
