#pragma once

#include <vector>

#include "Desktop/Geometry.hpp"

namespace desktop {

// The frames, in global points, of this program's shown windows that the user works in: its
// normal windows and dialogs, not its panels, bubbles, menus or minimized windows.
std::vector<Rect> ownWindows();

}  // namespace desktop
