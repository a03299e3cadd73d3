#pragma once

#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor::cleanerrows {

// The rows of a card with a divider before every row but the first.
std::vector<viewkit::View> divided(const std::vector<viewkit::View>& rows);
// A card's line when it has nothing to list: 12 points, secondary.
viewkit::View note(const std::string& text);
// A caption under a card: 11 points, secondary, as many lines as it needs, inset 4 points.
viewkit::View caption(const std::string& text);

}  // namespace kettlemoor::cleanerrows
