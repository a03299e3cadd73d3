#pragma once

#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The roulette wheel turned by `angle` radians, with the pointer at the top.
viewkit::View WheelView(std::vector<std::string> items, double angle);

// The palette colour of segment i of n: i modulo 6, except that a last segment that would repeat
// the colour of segment 0 beside it takes colour 2.
std::size_t wheelColorIndex(std::size_t i, std::size_t n);

}  // namespace kettlemoor
