#pragma once

#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Columns of equal width that share the offered width, each at least `minimum` wide.
struct GridColumns {
    int count = 2;
    double minimum = 10;
    double spacing = 8;
};

// The cells row by row over the columns, each filling its column; a short last row keeps the
// columns' width.
viewkit::View FlexibleGrid(const GridColumns& columns, double rowSpacing, std::vector<viewkit::View> cells);

}  // namespace kettlemoor
