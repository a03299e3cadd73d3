/*
 * Turns the numbers of a strut property into a Strut, then cuts a monitor's rectangle down by the
 * struts whose span touches it. Reservations are measured from the root window's edges, not the
 * monitor's, so both steps need the root size.
 */
#include "Desktop/Windows/Struts.hpp"

#include <algorithm>

namespace desktop {
namespace {

// Whether the span [start, end] (inclusive pixels) meets [from, to).
bool meets(double start, double end, double from, double to) { return start < to && end >= from; }

}  // namespace

std::optional<Strut> Strut::from(const std::vector<std::uint32_t>& v, Size root) {
    if (v.size() == 12) {
        return Strut{double(v[0]), double(v[1]), double(v[2]),  double(v[3]),  double(v[4]),  double(v[5]),
                     double(v[6]), double(v[7]), double(v[8]), double(v[9]), double(v[10]), double(v[11])};
    }
    // Ends are inclusive, so on a root 1920 wide the top and bottom spans run from 0 to 1919.
    if (v.size() == 4) {
        const double w = root.width - 1, h = root.height - 1;
        return Strut{double(v[0]), double(v[1]), double(v[2]), double(v[3]), 0, h, 0, h, 0, w, 0, w};
    }
    return std::nullopt;
}

Rect areaLeftBy(const std::vector<Strut>& struts, const Rect& monitor, Size root) {
    double left = monitor.minX(), right = monitor.maxX(), top = monitor.minY(), bottom = monitor.maxY();
    for (const Strut& s : struts) {
        // A root 3840 wide with 40 reserved on the right gives a limit of 3800: a monitor ending
        // at 1920 keeps its edge, one ending at 3840 loses 40.
        if (s.left > 0 && meets(s.leftStartY, s.leftEndY, monitor.minY(), monitor.maxY()))
            left = std::max(left, s.left);
        if (s.right > 0 && meets(s.rightStartY, s.rightEndY, monitor.minY(), monitor.maxY()))
            right = std::min(right, root.width - s.right);
        if (s.top > 0 && meets(s.topStartX, s.topEndX, monitor.minX(), monitor.maxX())) top = std::max(top, s.top);
        if (s.bottom > 0 && meets(s.bottomStartX, s.bottomEndX, monitor.minX(), monitor.maxX()))
            bottom = std::min(bottom, root.height - s.bottom);
    }
    // A strut that would take the whole monitor belongs to another one along the same edge.
    if (right <= left || bottom <= top) return monitor;
    return {left, top, right - left, bottom - top};
}

}  // namespace desktop
