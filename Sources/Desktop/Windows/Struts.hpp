#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace desktop {

// The edges that panels and docks reserve on the root window, as their _NET_WM_STRUT_PARTIAL
// values say: a width or height taken from each root edge and the span along that edge it
// covers, all in root pixels with the origin at the top left.
struct Strut {
    double left = 0, right = 0, top = 0, bottom = 0;
    double leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    double topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;

    // From the twelve values of _NET_WM_STRUT_PARTIAL, or the four of _NET_WM_STRUT (which cover
    // their whole edge); none from any other count.
    static std::optional<Strut> from(const std::vector<std::uint32_t>& values, Size root);
};

// What is left of a monitor (root pixels, y down) once every strut that reaches into it took
// its part. The work area the window manager publishes is one rectangle for all monitors, so a
// panel along the bottom of one monitor of two is known only this way.
Rect areaLeftBy(const std::vector<Strut>& struts, const Rect& monitor, Size root);

}  // namespace desktop
