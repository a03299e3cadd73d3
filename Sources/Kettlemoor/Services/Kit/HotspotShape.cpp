/*
 * Builds the clickable path of a character in two stages: strips() makes untransformed rectangles
 * from the mask, or from the drawn box when there is none, and path() turns them into closed
 * polygons under the transform. An explicit outline bypasses the mask, and the unturned rectangles
 * go through an identity transform instead.
 */
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"

#include <QPolygonF>

namespace kettlemoor {
namespace {

QPolygonF transformed(const std::vector<desktop::Point>& points, const desktop::AffineTransform& t) {
    QPolygonF polygon;
    for (const auto& p : points) {
        const desktop::Point q = t.apply(p);
        polygon << QPointF(q.x, q.y);
    }
    // Repeats the first point so that the subpath is closed; an empty polygon has no first point
    // to repeat.
    if (!polygon.isEmpty()) polygon << polygon.first();
    return polygon;
}

std::vector<desktop::Point> corners(const desktop::Rect& r) {
    return {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
}

}  // namespace

std::vector<desktop::Rect> HotspotShape::strips() const {
    std::vector<desktop::Rect> rects;
    if (outline) {
        // The outline stands alone; only the extra rectangles join it.
    } else if (hit && hit->width > 0 && hit->height > 0) {
        const double cellW = drawn.width / hit->width;
        const double cellH = drawn.height / hit->height;
        for (int r = 0; r < hit->height; ++r) {
            int i = 0;
            while (i < hit->width) {
                if (!hit->opaque(i, r)) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < hit->width && hit->opaque(j, r)) ++j;
                // A mirrored run starts where its right end was: in a mask 10 wide, columns 2 to 4
                // (i = 2, j = 5) land at 5 to 7.
                const int c = flipped ? hit->width - j : i;
                // Mask rows count down from the top while y grows upward, hence the subtraction
                // from maxY.
                rects.push_back({drawn.minX() + c * cellW, drawn.maxY() - (r + 1) * cellH, (j - i) * cellW, cellH});
                i = j;
            }
        }
    } else if (!drawn.isEmpty()) {
        rects.push_back(drawn);
    }
    rects.insert(rects.end(), extra.begin(), extra.end());
    return rects;
}

QPainterPath HotspotShape::path() const {
    QPainterPath path;
    // Rectangles may overlap; the odd-even rule would punch holes there.
    path.setFillRule(Qt::WindingFill);
    if (outline) {
        for (const Polygon& polygon : *outline) path.addPolygon(transformed(polygon, transform));
    }
    for (const desktop::Rect& r : strips()) path.addPolygon(transformed(corners(r), transform));
    for (const desktop::Rect& r : unturned) path.addPolygon(transformed(corners(r), {}));
    return path;
}

}  // namespace kettlemoor
