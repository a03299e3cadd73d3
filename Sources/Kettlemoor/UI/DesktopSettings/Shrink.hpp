#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Takes its child's ideal size times scale, whatever it is offered, and places the child at its
// ideal size, centred; an empty child takes no space. Pair it with the same scaleEffect on the child, so a scaled-down preview
// fills exactly the space it reports.
viewkit::View Shrink(double scale, viewkit::View child);

}  // namespace kettlemoor
