/*
 * Paints a throwable's season art on a canvas, turned about the middle of its frame, and gives the
 * picture the item's name for accessibility.
 */
#include "Kettlemoor/UI/Throw/ThrowItemView.hpp"

#include <numbers>

#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/UI/Season/SeasonIcon.hpp"

namespace kettlemoor {

viewkit::View ThrowItemView::body() const {
    const SeasonIcon::Art art{item.art, Wardrobe::ink()};
    const double radians = turn;
    return Canvas([art, radians](QPainter& painter, QSizeF size, const viewkit::Environment&) {
               painter.save();
               // The rotation pivots on the origin, so the origin goes to the centre first and
               // back afterwards. The painter takes degrees: 1.6 radians become about 91.7.
               painter.translate(size.width() / 2, size.height() / 2);
               painter.rotate(radians * 180 / std::numbers::pi);
               painter.translate(-size.width() / 2, -size.height() / 2);
               SeasonIcon::draw(painter, size, art, false);
               painter.restore();
           })
        .accessibilityLabel(item.name);
}

ThrowItemView ThrowItemView::of(std::int64_t wire, double turn) {
    // An unknown number falls back to the first item, so the catalogue must not be empty.
    const ThrowItem* found = Throwables::item(wire);
    return {found ? *found : Throwables::all().front(), turn};
}

}  // namespace kettlemoor
