/*
 * Converts between desktop coordinates with y downward, global ones with y upward from the first
 * monitor's lower-left corner, and root pixels. The constructor converts the monitors once into
 * screens_, which screenContaining searches.
 */
#include "Desktop/ScreenSpace.hpp"

namespace desktop {

// A pixel ratio of zero or less becomes 1, as later conversions divide by it.
ScreenSpace::ScreenSpace(std::vector<Monitor> monitors, double pixelRatio)
    : monitors_(std::move(monitors)), pixelRatio_(pixelRatio > 0 ? pixelRatio : 1) {
    for (const auto& m : monitors_) screens_.push_back({toGlobal(m.geometry), toGlobal(m.available), m.scale});
}

double ScreenSpace::flipHeight() const {
    return monitors_.empty() ? 0 : monitors_.front().geometry.maxY();
}

Point ScreenSpace::toGlobal(Point desktop) const {
    const double left = monitors_.empty() ? 0 : monitors_.front().geometry.x;
    // With a first monitor 1080 high at y 0, a desktop y of 100 becomes 980.
    return {desktop.x - left, flipHeight() - desktop.y};
}

Point ScreenSpace::toDesktop(Point global) const {
    const double left = monitors_.empty() ? 0 : monitors_.front().geometry.x;
    return {global.x + left, flipHeight() - global.y};
}

// A rectangle's top edge in one system is its bottom edge in the other.
Rect ScreenSpace::toGlobal(const Rect& desktop) const {
    // At that height, a rectangle at y 100 and 50 high gets its global y from 1080 - 150 = 930.
    const Point lowerLeft = toGlobal(Point{desktop.x, desktop.maxY()});
    return {lowerLeft.x, lowerLeft.y, desktop.width, desktop.height};
}

Rect ScreenSpace::toDesktop(const Rect& global) const {
    const Point topLeft = toDesktop(Point{global.x, global.maxY()});
    return {topLeft.x, topLeft.y, global.width, global.height};
}

Rect ScreenSpace::globalFromRootPixels(const Rect& root) const {
    const double k = pixelRatio_;
    // Scaling comes before the flip, since flipHeight is in desktop units; the reverse conversion
    // flips first.
    return toGlobal(Rect{root.x / k, root.y / k, root.width / k, root.height / k});
}

Rect ScreenSpace::rootPixelsFromGlobal(const Rect& global) const {
    const Rect d = toDesktop(global);
    const double k = pixelRatio_;
    return {d.x * k, d.y * k, d.width * k, d.height * k};
}

std::optional<Screen> ScreenSpace::screenContaining(Point global) const {
    for (const auto& s : screens_) {
        if (s.frame.contains(global)) return s;
    }
    return std::nullopt;
}

}  // namespace desktop
