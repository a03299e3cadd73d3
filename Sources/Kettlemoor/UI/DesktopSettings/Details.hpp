#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The collapsible explanations at the foot of a card: the "자세히" button with its chevron, and
// while open the lines (already localised), every size times k.
viewkit::View Details(const std::vector<std::string>& lines, double k, bool open, std::function<void()> toggle);

}  // namespace kettlemoor
