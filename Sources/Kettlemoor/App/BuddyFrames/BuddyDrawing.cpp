#include "Kettlemoor/App/BuddyFrames/BuddyDrawing.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

// The smallest rectangle around a set of points, grown by `pad` on every side.
struct Extent {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

    void add(desktop::Point p, double pad) {
        minX = std::min(minX, p.x - pad);
        minY = std::min(minY, p.y - pad);
        maxX = std::max(maxX, p.x + pad);
        maxY = std::max(maxY, p.y + pad);
    }
    void add(const desktop::Rect& r, double pad) {
        add(desktop::Point{r.minX(), r.minY()}, pad);
        add(desktop::Point{r.maxX(), r.maxY()}, pad);
    }
};

// Antialiased edges and smoothed pictures reach into the pixel beyond their outline.
constexpr double edge = 1;

}  // namespace

desktop::Rect BuddyDrawing::painted() const {
    Extent e;
    const desktop::Rect& s = sprite;
    for (const desktop::Point corner : {desktop::Point{s.minX(), s.minY()}, desktop::Point{s.maxX(), s.minY()},
                                        desktop::Point{s.minX(), s.maxY()}, desktop::Point{s.maxX(), s.maxY()}})
        e.add(turn.apply(corner), edge);
    if (linesOpacity > 0) {
        for (const Stroke& stroke : lines) {
            e.add(stroke.from, lineWidth / 2 + edge);  // round caps
            e.add(stroke.to, lineWidth / 2 + edge);
        }
    }
    if (deskShown) {
        e.add(desk, deskLineWidth / 2 + edge);
        e.add(book, deskLineWidth / 2 + edge);
    }
    // A turned box lands a rounding error past whole points; the edge pixel already covers that.
    constexpr double slop = 1e-6;
    const double left = std::floor(e.minX + slop), bottom = std::floor(e.minY + slop);
    return {left, bottom, std::ceil(e.maxX - slop) - left, std::ceil(e.maxY - slop) - bottom};
}

}  // namespace kettlemoor
