/*
 * Works out where a child sits inside a rectangle and which sides an inset applies to, with
 * leading as the left side.
 */
#include "ViewKit/Geometry.hpp"

namespace viewkit {

// Leading and top need no shift. A child larger than the rectangle overhangs: 120 centred in 100
// starts at -10.
QRectF aligned(QSizeF child, const QRectF& in, Alignment alignment) {
    double x = in.left();
    if (alignment.horizontal == HorizontalAlignment::center) x += (in.width() - child.width()) / 2;
    if (alignment.horizontal == HorizontalAlignment::trailing) x += in.width() - child.width();
    double y = in.top();
    if (alignment.vertical == VerticalAlignment::center) y += (in.height() - child.height()) / 2;
    if (alignment.vertical == VerticalAlignment::bottom) y += in.height() - child.height();
    return {QPointF(x, y), child};
}

// Values go in the order top, leading, bottom, trailing; edges not asked for get 0.
Insets Insets::of(Edges edges, double length) {
    return {contains(edges, Edges::top) ? length : 0, contains(edges, Edges::leading) ? length : 0,
            contains(edges, Edges::bottom) ? length : 0,
            contains(edges, Edges::trailing) ? length : 0};
}

}  // namespace viewkit
