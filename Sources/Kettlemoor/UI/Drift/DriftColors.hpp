#pragma once

#include "Kettlemoor/Drift/DriftTypes.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// The label colours of the guard's and the day record's views: focus green, drift orange,
// neutral the system grey at 0.55; an away block (no label) is a faded blue-grey.
viewkit::Color labelColor(DriftLabel label);
viewkit::Color awayColor();

}  // namespace kettlemoor
