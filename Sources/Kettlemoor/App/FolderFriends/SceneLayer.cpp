/*
 * Paints a tree of boxes, laid out with y up, through a QPainter whose y runs down. render flips
 * the axis once, then draw walks the tree, handing each sublayer a complete transform to device
 * space. Within a box the order is shadow, background, contents, sublayers, border and marks, so a
 * border covers the children and marks cover everything beneath them.
 */
#include "Kettlemoor/App/FolderFriends/SceneLayer.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/UI/Components/SpriteView.hpp"

namespace kettlemoor {

namespace {

QTransform qtTransform(const desktop::AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// The box's outline in its own y-up points; the top corners are the ones at the larger y, so
// Qt's arc angles run clockwise here.
QPainterPath outline(const QRectF& box, double radius, bool topOnly) {
    QPainterPath path;
    // The radius is held to half the shorter side: 30 asked of a 40 by 20 box becomes 10. A
    // negative one becomes 0 and gives a plain rectangle.
    const double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    if (r <= 0) {
        path.addRect(box);
        return path;
    }
    if (!topOnly) {
        path.addRoundedRect(box, r, r);
        return path;
    }
    // Starts along the small-y edge, which is the bottom on screen and stays square. Each arc then
    // turns a quarter circle at the large-y edge, from the right side to the top and from the top
    // to the left side.
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.top());
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r, 0, -90);
    path.lineTo(box.left() + r, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r, 270, -90);
    path.closeSubpath();
    return path;
}

// A soft shadow: rings of the outline grown out to the radius, each faint enough that where they
// all overlap the shadow reaches its full opacity.
void paintShadow(QPainter& painter, const QPainterPath& shape, const SceneLayer::Shadow& shadow) {
    const int rings = std::max(1, static_cast<int>(std::ceil(shadow.radius)));
    // Stacking n layers of opacity a gives 1 - (1 - a)^n, solved here for a. Opacity 0.36 over two
    // rings needs 0.2 each, as 1 - 0.8 * 0.8 = 0.36. At least one ring keeps the exponent finite
    // when the radius is 0.
    const double alpha = 1 - std::pow(1 - std::clamp(shadow.opacity, 0.0, 1.0), 1.0 / rings);
    painter.save();
    painter.translate(shadow.offset.x, shadow.offset.y);
    painter.setBrush(Qt::NoBrush);
    QColor color(0, 0, 0);
    color.setAlphaF(static_cast<float>(alpha));
    for (int i = 0; i < rings; ++i) {
        // Half of the pen's width falls outside the shape, hence 2 * grow. Radius 3 gives rings
        // reaching 3, 2 and 1 points out, so a spot 2.5 points away is covered once and one 0.5
        // points away three times.
        const double grow = shadow.radius * (1 - double(i) / rings);
        painter.setPen(QPen(color, 2 * grow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(color);
        painter.drawPath(shape);
    }
    painter.restore();
}

}  // namespace

desktop::Rect SceneLayer::frame() const {
    return {position.x - anchor.x * bounds.width, position.y - anchor.y * bounds.height, bounds.width, bounds.height};
}

// Keeps the anchor and solves for the position, the inverse of frame(): x 10 and width 40 with
// anchor.x 0.5 give position.x 30, and 30 - 0.5 * 40 is 10 again.
void SceneLayer::setFrame(const desktop::Rect& frame) {
    bounds = frame.size();
    position = {frame.x + anchor.x * frame.width, frame.y + anchor.y * frame.height};
}

void SceneLayer::render(QPainter& painter, double now) const {
    painter.save();
    // The flip maps y to height - y and comes before the painter's own transform, which keeps any
    // scale or offset the caller has set.
    draw(painter, QTransform(1, 0, 0, -1, 0, bounds.height) * painter.transform(), now);
    painter.restore();
}

void SceneLayer::draw(QPainter& painter, const QTransform& toDevice, double now) const {
    const double w = bounds.width, h = bounds.height;
    // Images and text run top down, so they are drawn through the box turned upside down.
    const QTransform upright = QTransform(1, 0, 0, -1, 0, h) * toDevice;
    const QPainterPath shape = outline(QRectF(0, 0, w, h), cornerRadius, roundTopOnly);
    // Transforms are set outright, not added to the current one, since a sublayer leaves its own
    // behind in the painter. The same goes for render hints, so each step sets those it relies on.
    painter.setTransform(toDevice);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Without a background there is no shadow, even when one is set: it follows the box's outline,
    // not the picture's.
    if (shadow && background) paintShadow(painter, shape, *shadow);
    if (background) painter.fillPath(shape, *background);
    if (contents && w > 0 && h > 0) {
        painter.setTransform(upright);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(QRectF(0, 0, w, h), SpriteView::bitmap(*contents, contentsScale, Appearance::light, smooth));
    }
    for (const auto& sublayer : sublayers) {
        const SceneLayer& s = *sublayer;
        // Qt applies the left factor first: move the anchor to the origin, transform about it,
        // then move it to position. An untransformed box 20 wide with anchor.x 0.5 at position.x
        // 100 starts at 90.
        const QTransform local = QTransform::fromTranslate(-s.anchor.x * s.bounds.width, -s.anchor.y * s.bounds.height) *
                                 qtTransform(s.transform) * QTransform::fromTranslate(s.position.x, s.position.y);
        s.draw(painter, local * toDevice, now);
    }
    if (borderWidth > 0) {
        painter.setTransform(toDevice);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The border lies inside the box.
        const double inset = borderWidth / 2;
        // The stroke is centred on its path, so the path moves in by half the width and its radius
        // shrinks as much. A border of 4 with radius 10 runs 2 points inside at radius 8, and its
        // outer edge meets the box's own corner.
        painter.strokePath(outline(QRectF(inset, inset, w - borderWidth, h - borderWidth), cornerRadius - inset,
                                   roundTopOnly),
                           QPen(borderColor, borderWidth));
    }
    if (marks) {
        painter.setTransform(upright);
        marks->paint(painter, now);
    }
}

}  // namespace kettlemoor
