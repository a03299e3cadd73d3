// App/Buddy holds the cursor buddy: logic over hooks and a surface, idle life, reactions.
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"

#include <algorithm>
#include <array>

namespace kettlemoor::BuddyMath {

namespace {

// The box at q grown by 2 points covers the pointer (far edges outside).
bool covers(desktop::Point q, desktop::Size box, desktop::Point c) {
    return desktop::Rect{q.x - 2, q.y - 2, box.width + 4, box.height + 4}.contains(c);
}

}  // namespace

bool overlaps(const desktop::Rect& a, const desktop::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

desktop::Point clamp(desktop::Point p, desktop::Size box, const desktop::Rect& bounds) {
    return {std::min(bounds.maxX() - box.width, std::max(p.x, bounds.minX())),
            std::min(bounds.maxY() - box.height, std::max(p.y, bounds.minY()))};
}

desktop::Point place(desktop::Point wanted, desktop::Size box, desktop::Point cursor, const desktop::Rect& bounds) {
    desktop::Point q = clamp(wanted, box, bounds);
    if (covers(q, box, cursor)) q = clamp({q.x, cursor.y - 14 - box.height}, box, bounds);
    if (covers(q, box, cursor)) q = clamp({cursor.x - 14 - box.width, cursor.y + 14}, box, bounds);
    return q;
}

std::optional<desktop::Point> perch(const desktop::Rect& window, double x, desktop::Size box, const desktop::Rect& bounds) {
    const double lo = std::max(window.minX(), bounds.minX());
    const double hi = std::min(window.maxX(), bounds.maxX()) - box.width;
    if (hi - lo < box.width / 2) return std::nullopt;
    if (window.maxY() < bounds.minY()) return std::nullopt;
    if (bounds.maxY() < window.maxY() + box.height) return std::nullopt;
    return desktop::Point{std::min(hi, std::max(x, lo)), window.maxY() - 2};
}

desktop::Point typingSpot(const desktop::Rect& note, desktop::Size box, const desktop::Rect& bounds) {
    double x = note.maxX() + 4;
    if (x + box.width > bounds.maxX()) x = note.minX() - 4 - box.width;
    // Lowered first and raised second, so a box larger than the bounds keeps their lower-left corner.
    return {std::max(bounds.minX(), std::min(x, bounds.maxX() - box.width)),
            std::max(bounds.minY(), std::min(note.minY(), bounds.maxY() - box.height))};
}

desktop::Point besideWindow(desktop::Point pointer, desktop::Size box, const desktop::Rect& window,
                            const desktop::Rect& bounds) {
    constexpr double gap = 4;
    struct Side {
        double distance;
        desktop::Point origin;
        bool alongX;  // the spot slides along a horizontal edge
    };
    const double levelY = pointer.y - box.height / 2, levelX = pointer.x - box.width / 2;
    std::array<Side, 4> sides{{
        {pointer.x - window.minX(), {window.minX() - gap - box.width, levelY}, false},
        {window.maxX() - pointer.x, {window.maxX() + gap, levelY}, false},
        {pointer.y - window.minY(), {levelX, window.minY() - gap - box.height}, true},
        {window.maxY() - pointer.y, {levelX, window.maxY() + gap}, true},
    }};
    std::stable_sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.distance < b.distance; });
    for (const Side& side : sides) {
        const desktop::Point at = clamp(side.origin, box, bounds);
        // Sliding along the edge is fine; being pushed back across it is not.
        if ((side.alongX ? at.y : at.x) == (side.alongX ? side.origin.y : side.origin.x)) return at;
    }
    return clamp(sides.front().origin, box, bounds);
}

desktop::Point clearOf(desktop::Point origin, desktop::Size box, const std::vector<desktop::Rect>& windows,
                       const desktop::Rect& bounds) {
    constexpr double gap = 4;
    const auto coversAny = [&](desktop::Point at) {
        const desktop::Rect spot{at.x, at.y, box.width, box.height};
        return std::any_of(windows.begin(), windows.end(), [&](const desktop::Rect& w) { return overlaps(spot, w); });
    };
    if (!coversAny(origin)) return origin;
    std::optional<desktop::Point> best;
    double bestDistance = 0;
    for (const desktop::Rect& w : windows) {
        for (const desktop::Point wanted :
             {desktop::Point{origin.x, w.maxY() + gap}, desktop::Point{origin.x, w.minY() - gap - box.height},
              desktop::Point{w.minX() - gap - box.width, origin.y}, desktop::Point{w.maxX() + gap, origin.y}}) {
            const desktop::Point at = clamp(wanted, box, bounds);
            if (coversAny(at)) continue;
            const double d = desktop::distance(at, origin);
            if (!best || d < bestDistance) {
                best = at;
                bestDistance = d;
            }
        }
    }
    return best.value_or(origin);
}

std::optional<desktop::Rect> frontWindow(const std::vector<desktop::ListedWindow>& windows, std::int32_t ownPID,
                                         std::optional<std::int32_t> frontPID) {
    const desktop::ListedWindow* first = nullptr;
    for (const auto& w : windows) {
        if (w.layer != 0 || w.pid == ownPID) continue;
        if (!first) first = &w;
        if (w.pid == frontPID) return w.frame;
    }
    if (first) return first->frame;
    return std::nullopt;
}

}  // namespace kettlemoor::BuddyMath
