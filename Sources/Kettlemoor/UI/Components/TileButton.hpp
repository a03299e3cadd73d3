#pragma once

#include <functional>
#include <string>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// A dashboard tile: a symbol over a title (at most two lines) on a faint rounded card that darkens
// while pressed. It fills the cell its caller gives it and adds no padding of its own; the title
// is its accessibility label.
viewkit::View TileButton(std::string symbol, std::string title, std::function<void()> action);

}  // namespace kettlemoor
