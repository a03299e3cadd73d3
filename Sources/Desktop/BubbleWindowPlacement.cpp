/*
 * Places windows next to a point or under an icon and keeps them inside the visible part of a
 * screen. Each placement works out a lower-left origin with y upward, finds a screen for it and
 * lets clamped pull it in.
 */
#include "Desktop/BubbleWindowPlacement.hpp"

#include <algorithm>

namespace desktop::BubbleWindowPlacement {
namespace {

Rect visibleFrameAt(Point point, const std::vector<Screen>& screens) {
    for (const auto& screen : screens) {
        if (screen.frame.contains(point)) return screen.visibleFrame;
    }
    // A point on no screen falls back to the first one.
    return screens.empty() ? Rect{} : screens.front().visibleFrame;
}

}  // namespace

Point clamped(Point origin, Size size, const Rect& visible) {
    // The far edge is applied last and wins: a width of 120 in an area from 0 to 100 gives x =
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

Point underIcon(Size size, std::optional<Rect> iconFrame, Point pointer, const std::vector<Screen>& screens) {
    const Point origin = iconFrame ? Point{iconFrame->midX() - size.width / 2, iconFrame->minY() - size.height - 2}
                                   : Point{pointer.x + 16, pointer.y + 10};
    // The middle of the window's top edge picks the screen, not the pointer itself.
    return clamped(origin, size, visibleFrameAt({origin.x + size.width / 2, origin.y + size.height}, screens));
}

}  // namespace desktop::BubbleWindowPlacement
