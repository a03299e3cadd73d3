/*
 * Computes where panels go, with y growing upward, so an origin is a panel's lower left corner.
 * Each placing function works out a wanted origin, picks a screen by a point, and lets clamped
 * pull the panel into that screen's visible frame. offBox and outside also test several places and
 * fall back to a fixed one when none fits.
 */
#include "Desktop/Windows/BubbleWindowPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace desktop::BubbleWindowPlacement {
namespace {

// The first screen whose whole frame holds the point wins; a point on no screen gets the first
// screen, and an empty list an empty rectangle.
Rect visibleFrameAt(Point point, const std::vector<Screen>& screens) {
    for (const auto& screen : screens) {
        if (screen.frame.contains(point)) return screen.visibleFrame;
    }
    return screens.empty() ? Rect{} : screens.front().visibleFrame;
}

// Strict comparisons: panels that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

Point clamped(Point origin, Size size, const Rect& visible) {
    // The upper limit is applied last and so wins: a width of 120 in a frame from 0 to 100 gives x
    // -20.
    return {std::min(std::max(origin.x, visible.minX()), visible.maxX() - size.width),
            std::min(std::max(origin.y, visible.minY()), visible.maxY() - size.height)};
}

Point above(Point point, Size size, double lift, const std::vector<Screen>& screens) {
    return clamped({point.x - size.width / 2, point.y - 4 + lift}, size, visibleFrameAt(point, screens));
}

Point below(Point point, Size size, const std::vector<Screen>& screens) {
    return clamped({point.x - size.width / 2, point.y - size.height - 4}, size, visibleFrameAt(point, screens));
}

Point offBox(const Rect& box, Size size, const std::vector<Screen>& screens) {
    constexpr double gap = 4;
    const Point top{box.midX(), box.maxY()};
    const Rect frame = visibleFrameAt(top, screens);
    const Point over{top.x - size.width / 2, top.y - gap};
    // For a box from y 100 to 140 and a panel 30 high, over starts at 136 and needs the frame to
    // reach 166; under would start at 66.
    if (over.y + size.height <= frame.maxY()) return clamped(over, size, frame);
    const Point under{top.x - size.width / 2, box.minY() - size.height - gap};
    if (under.y >= frame.minY()) return clamped(under, size, frame);
    const double level = box.maxY() - size.height;
    for (const Point beside : {Point{box.maxX() + gap, level}, Point{box.minX() - gap - size.width, level}}) {
        // Only the width is tested here; clamped may still shift the panel up or down.
        if (beside.x >= frame.minX() && beside.x + size.width <= frame.maxX()) return clamped(beside, size, frame);
    }
    return clamped(over, size, frame);
}

Point underIcon(Size size, std::optional<Rect> iconFrame, Point pointer, const std::vector<Screen>& screens) {
    const Point origin = iconFrame ? Point{iconFrame->midX() - size.width / 2, iconFrame->minY() - size.height - 2}
                                   : Point{pointer.x + 16, pointer.y + 10};
    // The screen is chosen by the top centre of the wanted place, before any clamping.
    return clamped(origin, size, visibleFrameAt({origin.x + size.width / 2, origin.y + size.height}, screens));
}

Point outside(Point origin, Size size, const std::vector<Rect>& windows, const std::vector<Screen>& screens) {
    constexpr double gap = 4;
    const auto coversAny = [&](Point at) {
        const Rect panel{at.x, at.y, size.width, size.height};
        return std::any_of(windows.begin(), windows.end(), [&](const Rect& w) { return !w.isEmpty() && overlaps(panel, w); });
    };
    if (!coversAny(origin)) return origin;
    const Rect visible = visibleFrameAt({origin.x + size.width / 2, origin.y + size.height}, screens);
    std::optional<Point> best;
    double bestDistance = 0;
    for (const Rect& w : windows) {
        // Four places per window: above, below, left and right of it. A panel 20 by 20 at (50, 90)
        // over a window from (0, 0) to (100, 100) would move 14 to (50, 104) or 54 to (104, 90),
        // so above wins.
        for (const Point wanted : {Point{origin.x, w.maxY() + gap}, Point{origin.x, w.minY() - gap - size.height},
                                   Point{w.minX() - gap - size.width, origin.y}, Point{w.maxX() + gap, origin.y}}) {
            const Point at = clamped(wanted, size, visible);
            // Tested after clamping, which can push the panel back over this window or another
            // one.
            if (coversAny(at)) continue;
            const double d = std::hypot(at.x - origin.x, at.y - origin.y);
            // On equal distances the place found first stays.
            if (!best || d < bestDistance) {
                best = at;
                bestDistance = d;
            }
        }
    }
    return best.value_or(origin);
}

}  // namespace desktop::BubbleWindowPlacement
