#pragma once

#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// One statistic row of the dashboard: a large symbol, the title and its detail lines (one line
// each), read as one accessibility element.
viewkit::View StatSection(std::string symbol, std::string title, std::vector<viewkit::View> content);

}  // namespace kettlemoor
