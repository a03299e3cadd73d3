#pragma once

#include "ViewKit/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// Shows its content at the content's ideal length along the axis and scrolls it with the wheel.
// It takes the space it is offered; offered nothing, it is as big as its content. The offset is
// control state: it survives rebuilds.
View ScrollView(View content, Axis axis = Axis::vertical, bool showsIndicators = true);

}  // namespace viewkit
