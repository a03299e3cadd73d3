#pragma once

#include <utility>

#include "Desktop/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The rope of a hanging seat: one straight red line between its ends, given in the view's own
// points with the origin at the bottom left (y up, like the panel frames).
struct BandLineView {
    std::pair<desktop::Point, desktop::Point> ends;

    viewkit::View body() const;
};

}  // namespace kettlemoor
