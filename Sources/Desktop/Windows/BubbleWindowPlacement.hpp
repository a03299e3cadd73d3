#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"

namespace desktop::BubbleWindowPlacement {

// Where bubble-like panels go, in global points (y up). screens[0] stands for the main screen.

// The origin of a panel of `size` centred above `point`, 4 below it plus `lift`, kept inside the
// visible frame of the screen that holds the point.
Point above(Point point, Size size, double lift, const std::vector<Screen>& screens);

// The origin of a panel of `size` centred below `point`, its top 4 under it, kept inside the
// visible frame of the screen that holds the point.
Point below(Point point, Size size, const std::vector<Screen>& screens);

// The origin of a panel of `size` that leaves `box` (a character drawn there) uncovered: as above()
// over the box's top centre where the visible frame of the screen that holds that point has room
// for the panel there; else centred below the box, its top 4 under it; else beside the box, right
// or left, its top level with the box's; kept inside that frame. With no room on any side, as
// above().
Point offBox(const Rect& box, Size size, const std::vector<Screen>& screens);

// The origin of a panel of `size` centred 2 under the tray icon's frame, or 16 right of and 10
// above the pointer when the icon's frame is not known; kept inside the visible frame of the
// screen that holds the panel's top centre.
Point underIcon(Size size, std::optional<Rect> iconFrame, Point pointer, const std::vector<Screen>& screens);

// The origin moved into the visible frame; a panel larger than it sticks to the top right.
Point clamped(Point origin, Size size, const Rect& visibleFrame);

// The origin moved the least way so that the panel covers none of the windows: 4 past one of
// their edges, keeping its other coordinate, inside the visible frame of the screen that holds
// its top centre. Unchanged when it covers none, or when no such place is left.
Point outside(Point origin, Size size, const std::vector<Rect>& windows, const std::vector<Screen>& screens);

}  // namespace desktop::BubbleWindowPlacement
