#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// A vertical scroll area, with indicators, exactly as tall as its content up to maxHeight (and
// at least 1 point): a short page does not scroll, a long one stops growing at the cap and
// scrolls. Its width is whatever it is offered.
viewkit::View CappedScroll(double maxHeight, viewkit::View content);

}  // namespace kettlemoor
