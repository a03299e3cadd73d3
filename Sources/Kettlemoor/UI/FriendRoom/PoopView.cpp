/*
 * Draws the pile from outlined shapes stacked around a common centre, then scales the whole by
 * scale(pop). Layers later in the list cover earlier ones, so the wide bottom parts overlap the
 * narrow upper ones, and the highlight, eyes and cheeks lie on top.
 */
#include "Kettlemoor/UI/FriendRoom/PoopView.hpp"

#include <algorithm>

#include <QPainterPath>

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

const Color kBody = Color::rgb(0.62, 0.41, 0.26);
const Color kOutline = Color::rgb(0.38, 0.24, 0.14);

// Fills whatever frame it is given, so a frame of 4 by 2.5 makes a flat cheek.
Shape ellipse() {
    return Path([](QSizeF size) {
        QPainterPath path;
        path.addEllipse(QRectF(QPointF(0, 0), size));
        return path;
    });
}

// The offset comes after the frame and moves only the drawing, so x and y count from the stack's
// centre, y downwards.
View outlined(const Shape& shape, double width, double height, double x, double y) {
    return shape.fill(kBody).overlay(shape.stroke(kOutline, 1)).frame(width, height).offset(x, y);
}

}  // namespace

// Pop 0 gives 0.3, pop 0.125 gives 0.65, and from 0.25 on the min holds it at 1.
double PoopView::scale(double pop) { return 0.3 + 0.7 * std::min(4 * pop, 1.0); }

View PoopView::body() const {
    const Color cheek = Color::rgb(1, 0.55, 0.62).opacity(0.85);
    // The three capsules span y -11 to -3, -5.5 to 3.5 and 1 to 11, so each overlaps the next by
    // 2.5 points and no gap shows.
    return ZStack(Alignment::center,
                  {
                      outlined(Circle(), 7, 7, 3, -13),
                      outlined(Capsule(), 13, 8, 0, -7),
                      outlined(Capsule(), 20, 9, 0, -1),
                      outlined(Capsule(), 27, 10, 0, 6),
                      Capsule().fill(Color::white.opacity(0.35)).frame(6, 2).offset(-4, -3),
                      HStack(6, Alignment::center, {Circle().fill(Color::black).frame(3, 3), Circle().fill(Color::black).frame(3, 3)})
                          .offset(0, 4),
                      HStack(12, Alignment::center, {ellipse().fill(cheek).frame(4, 2.5), ellipse().fill(cheek).frame(4, 2.5)})
                          .offset(0, 7),
                  })
        .frame(28, 28)
        .scaleEffect(scale(pop), UnitPoint::bottom)
        .accessibilityHidden();
}

}  // namespace kettlemoor
