// App/Buddy holds the cursor buddy: logic over hooks and a surface, idle life, reactions.
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kettlemoor::BuddyMath {

namespace {

// The box at q grown by 2 points covers the pointer (far edges outside).
bool covers(desktop::Point q, desktop::Size box, desktop::Point c) {
    return desktop::Rect{q.x - 2, q.y - 2, box.width + 4, box.height + 4}.contains(c);
}

// The box at q overlaps one of the windows.
bool onAny(desktop::Point q, desktop::Size box, const std::vector<desktop::Rect>& windows) {
    const desktop::Rect spot{q.x, q.y, box.width, box.height};
    return std::any_of(windows.begin(), windows.end(), [&](const desktop::Rect& w) { return overlaps(spot, w); });
}

// Whether the segment from a to b passes through the inside of the rectangle from (x0, y0) to
// (x1, y1); running along an edge or touching a corner does not.
bool crosses(desktop::Point a, desktop::Point b, double x0, double y0, double x1, double y1) {
    double enter = 0, leave = 1;
    const auto clip = [&](double from, double delta, double lo, double hi) {
        if (delta == 0) return lo < from && from < hi;
        double t0 = (lo - from) / delta, t1 = (hi - from) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        return enter < leave;
    };
    return clip(a.x, b.x - a.x, x0, x1) && clip(a.y, b.y - a.y, y0, y1);
}

}  // namespace

bool overlaps(const desktop::Rect& a, const desktop::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

desktop::Point clamp(desktop::Point p, desktop::Size box, const desktop::Rect& bounds) {
    return {std::min(bounds.maxX() - box.width, std::max(p.x, bounds.minX())),
            std::min(bounds.maxY() - box.height, std::max(p.y, bounds.minY()))};
}

desktop::Point place(desktop::Point wanted, desktop::Size box, desktop::Point cursor, const desktop::Rect& bounds,
                     const std::vector<desktop::Rect>& windows) {
    const desktop::Point q = clamp(wanted, box, bounds);
    if (!covers(q, box, cursor)) return q;
    const desktop::Point below = clamp({q.x, cursor.y - 14 - box.height}, box, bounds);
    const desktop::Point upLeft = clamp({cursor.x - 14 - box.width, cursor.y + 14}, box, bounds);
    for (const desktop::Point& at : {below, upLeft}) {
        if (!covers(at, box, cursor) && !onAny(at, box, windows)) return at;
    }
    if (!onAny(q, box, windows)) return q;
    return covers(below, box, cursor) ? upLeft : below;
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
    // An origin past the bounds is drawn kept inside them: it is there that it would cover a window.
    if (!onAny(clamp(origin, box, bounds), box, windows)) return origin;
    std::optional<desktop::Point> best;
    double bestDistance = 0;
    for (const desktop::Rect& w : windows) {
        for (const desktop::Point wanted :
             {desktop::Point{origin.x, w.maxY() + gap}, desktop::Point{origin.x, w.minY() - gap - box.height},
              desktop::Point{w.minX() - gap - box.width, origin.y}, desktop::Point{w.maxX() + gap, origin.y}}) {
            const desktop::Point at = clamp(wanted, box, bounds);
            if (onAny(at, box, windows)) continue;
            const double d = desktop::distance(at, origin);
            if (!best || d < bestDistance) {
                best = at;
                bestDistance = d;
            }
        }
    }
    return best.value_or(origin);
}

namespace {

// The first point of the shortest way from `from` to `to` over the clear corners of the windows
// (4 points outside each, kept inside the bounds), where the straight way is blocked; none when
// there is no way round.
std::optional<desktop::Point> wayRound(desktop::Point from, desktop::Point to, desktop::Size box,
                                       const std::vector<desktop::Rect>& windows, const desktop::Rect& bounds) {
    constexpr double gap = 4;
    // An origin whose box overlaps a window lies inside the window grown by the box to the left
    // and below; the way around runs through the corners of those grown windows, a gap outside.
    const auto blocked = [&](desktop::Point a, desktop::Point b) {
        return std::any_of(windows.begin(), windows.end(), [&](const desktop::Rect& w) {
            return crosses(a, b, w.minX() - box.width, w.minY() - box.height, w.maxX(), w.maxY());
        });
    };
    if (!blocked(from, to)) return to;

    std::vector<desktop::Point> points{from, to};
    for (const desktop::Rect& w : windows) {
        const double left = w.minX() - gap - box.width, right = w.maxX() + gap;
        const double below = w.minY() - gap - box.height, above = w.maxY() + gap;
        for (const desktop::Point corner : {desktop::Point{left, below}, desktop::Point{right, below},
                                            desktop::Point{left, above}, desktop::Point{right, above}}) {
            // A window nearer the screen's edge than the box and the gap still leaves a way along
            // that edge, where the box is drawn: the corner kept inside the bounds, if it is clear.
            const desktop::Point at = clamp(corner, box, bounds);
            if (!onAny(at, box, windows)) points.push_back(at);
        }
    }
    const std::size_t n = points.size();
    std::vector<double> distance(n, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> previous(n, n);
    std::vector<bool> done(n, false);
    distance[0] = 0;
    for (;;) {
        std::size_t next = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(distance[i]) && (next == n || distance[i] < distance[next])) next = i;
        if (next == n || next == 1) break;
        done[next] = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i] || blocked(points[next], points[i])) continue;
            const double d = distance[next] + desktop::distance(points[next], points[i]);
            if (d < distance[i]) {
                distance[i] = d;
                previous[i] = next;
            }
        }
    }
    if (previous[1] == n) return std::nullopt;
    std::size_t step = 1;
    while (previous[step] != 0) step = previous[step];
    return points[step];
}

}  // namespace

desktop::Point detour(desktop::Point from, desktop::Point to, desktop::Size box, const std::vector<desktop::Rect>& windows,
                      const desktop::Rect& bounds) {
    if (onAny(to, box, windows)) return to;
    // A box that has wandered past the bounds is drawn inside them: its way starts there.
    from = clamp(from, box, bounds);
    if (onAny(from, box, windows)) {
        // Standing on one already, it steps off the nearest way, where a way round goes on from
        // there: with none it would step off, walk back on and step off again for good, so it
        // crosses straight to the end.
        const desktop::Point off = clearOf(from, box, windows, bounds);
        return wayRound(off, to, box, windows, bounds) ? off : to;
    }
    return wayRound(from, to, box, windows, bounds).value_or(to);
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
