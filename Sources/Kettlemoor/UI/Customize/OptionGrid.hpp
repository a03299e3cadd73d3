#pragma once

#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Two columns: the titles, as wide as the widest and aligned to its trailing edge, then the
// controls from the leading edge of the rest. Each row is as tall as its taller cell, both cells
// centred in it.
viewkit::View OptionGrid(double columnSpacing, double rowSpacing, std::vector<viewkit::View> rows);
// One row of an OptionGrid.
viewkit::View OptionGridRow(viewkit::View title, viewkit::View content);

}  // namespace kettlemoor
