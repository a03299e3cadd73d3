#pragma once

#include <cstdint>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"

namespace desktop::WindowCover {

// Whether a listed window is one of this program's own.
bool own(const ListedWindow& window);

// The windows of other programs listed in front of `window` (front to back); none when `window`
// is not listed. The program's own windows are left out: they stand in front of what they sit on
// (a seat on a window's top, a friend's strip above it) and never cover anything of the program's.
std::vector<ListedWindow> inFront(std::uint32_t window, const std::vector<ListedWindow>& frontToBack);

// Whether the point lies under one of those windows in front. A window holds the points on its
// left and bottom edges, not those on its right and top ones.
bool covered(Point p, std::uint32_t window, const std::vector<ListedWindow>& frontToBack);

}  // namespace desktop::WindowCover
