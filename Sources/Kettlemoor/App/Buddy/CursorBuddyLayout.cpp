/*
 * Places the parts of one frame, the sprite, desk, book and speed lines, in a window around the
 * buddy and hands them to the surface as a single drawing. Coordinates inside the drawing start at
 * the window's corner, hence the margin added throughout. It leaves the sprite's place in
 * spriteFrame_, which mark() uses later.
 */
#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"

namespace kettlemoor {

void CursorBuddy::layout(desktop::Point origin, desktop::Size box, Turn turn, double pivot, double lines, double rise) {
    if (!surface_->made()) return;
    using desktop::AffineTransform;
    const double w = box.width, h = box.height;
    const double m = std::ceil(0.3 * std::max(w, h));
    // The window reaches down to the spot the sprite rose from: a margin of 18 and a rise of 10
    // put its bottom 28 below the origin.
    const double r = std::ceil(rise) + m;

    BuddyDrawing drawing;
    drawing.window = {origin.x - m, origin.y - r, w + 2 * m, h + m + r};
    const desktop::Rect drawn{origin.x, origin.y, w, h};
    const bool shifted = drawn != drawn_;
    drawn_ = drawn;

    drawing.desk = {0.12 * w + m, r, 0.76 * w, 0.24 * h};
    drawing.book = {drawing.desk.midX() - 0.17 * w, drawing.desk.maxY() - 1, 0.34 * w, 0.08 * h};
    drawing.deskLineWidth = std::max(0.6 * pixelSize_, 1.0);
    drawing.deskShown = deskShown_;

    drawing.sprite = {m, r, w, h};
    spriteFrame_ = drawing.sprite;
    if (turn.angle != 0 || turn.sx != 1 || turn.sy != 1) {
        // A rotation and scaling about the turning point.
        const desktop::Point p{m + 0.5 * w, r + pivot * h};
        drawing.turn = AffineTransform::translation(p.x, p.y)
                           .after(AffineTransform::rotation(turn.angle))
                           .after(AffineTransform{turn.sx, 0, 0, turn.sy, 0, 0})
                           .after(AffineTransform::translation(-p.x, -p.y));
    }

    if (lines > 0.05) {
        const double x0 = facingLeft_ ? w + m : m;
        const double dir = facingLeft_ ? -1 : 1;
        // The lines trail behind the buddy, and the longest ends 2 short of the window's edge.
        const double L = m - 2;
        const double start = x0 + 2 * dir;
        drawing.lines = {{{{start, r + 0.35 * h}, {x0 - 0.65 * L * dir, r + 0.35 * h}},
                          {{start, r + 0.55 * h}, {x0 - L * dir, r + 0.55 * h}},
                          {{start, r + 0.75 * h}, {x0 - 0.65 * L * dir, r + 0.75 * h}}}};
        drawing.lineWidth = std::max(pixelSize_, 1.0);
        drawing.linesOpacity = lines;
    }
    surface_->draw(drawing);
    if (shifted) stirred();
}

}  // namespace kettlemoor
