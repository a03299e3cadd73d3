/*
 * Strokes a line between two points, turning their upward y into the downward y of Qt's painting.
 */
#include "Kettlemoor/UI/FriendRoom/BandLineView.hpp"

#include <QPainterPath>

#include "ViewKit/Shape.hpp"

namespace kettlemoor {

viewkit::View BandLineView::body() const {
    const auto [from, to] = ends;
    return viewkit::Path([from, to](QSizeF size) {
               QPainterPath path;
               // In a view 100 points high, y = 30 is drawn at 70.
               path.moveTo(from.x, size.height() - from.y);
               path.lineTo(to.x, size.height() - to.y);
               return path;
           })
        .stroke(viewkit::Color::rgb(0.86, 0.36, 0.42, 0.9), viewkit::StrokeStyle{2, Qt::RoundCap});
}

}  // namespace kettlemoor
