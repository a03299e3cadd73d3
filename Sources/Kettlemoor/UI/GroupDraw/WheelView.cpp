/*
 * Paints a wheel of labelled segments in one canvas, then the hub, the rim and the pointer over
 * them. The angle is in radians and grows clockwise; it turns only the segments, while the pointer
 * stays at the top. At angle 0 the first segment begins under the pointer and extends clockwise
 * from there. Movement comes from the caller passing a new angle each time.
 */
#include "Kettlemoor/UI/GroupDraw/WheelView.hpp"

#include <cmath>
#include <numbers>

#include <QPainterPath>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawPalette.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Font.hpp"

namespace kettlemoor {
namespace {

constexpr double pi = std::numbers::pi;
double degrees(double radians) { return radians * 180 / pi; }

}  // namespace

std::size_t wheelColorIndex(std::size_t i, std::size_t n) {
    // The last segment also touches the first. With 7 items, index 6 would get colour 0 like its
    // neighbour, so it takes 2, which differs from both 0 and the 5 before it. A single item has
    // no neighbour and keeps 0.
    if (n % 6 == 1 && i == n - 1 && n > 1) return 2;
    return i % 6;
}

viewkit::View WheelView(std::vector<std::string> items, double angle) {
    using viewkit::Color;
    return Canvas([items = std::move(items), angle](QPainter& painter, QSizeF size, const viewkit::Environment& env) {
               const std::size_t n = items.size();
               // The margin of 8 and the centre lowered by 4 make room for the pointer: at a
               // height of 200, on a canvas at least as wide, r is 92, the circle spans 12 to 196
               // and the pointer starts at 4.
               const double r = std::min(size.width(), size.height()) * 0.5 - 8;
               const QPointF c(size.width() * 0.5, size.height() * 0.5 + 4);
               const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
               if (n > 0) {
                   const auto labels = DrawRules::wheelLabels(items, n < 7 ? 8 : 5);
                   const double s = 2 * pi / static_cast<double>(n);
                   QFont font = viewkit::Font::system(n < 9 ? 12 : 10, viewkit::FontWeight::bold,
                                                      viewkit::FontDesign::rounded)
                                    .qfont();
                   for (std::size_t i = 0; i < n; ++i) {
                       const double a0 = angle - pi / 2 + static_cast<double>(i) * s;
                       // Starting at the centre makes arcTo add the first straight edge; closing
                       // the subpath adds the second.
                       QPainterPath segment(c);
                       // Qt counts angles anticlockwise on screen; ours grow clockwise.
                       segment.arcTo(circle, -degrees(a0), -degrees(s));
                       segment.closeSubpath();
                       painter.fillPath(segment, DrawPalette::color(wheelColorIndex(i, n)).resolve(env));
                       painter.strokePath(segment, QPen(Color::white.resolve(env), 2));

                       const double m = a0 + s / 2;
                       // In the left half, text along the radius would be upside down. It is
                       // turned by a further half circle and placed at negative x, which lands on
                       // the same spot: for m = pi the rotation is a full turn and -0.6 * r lies
                       // left of the centre.
                       const bool flipped = std::cos(m) < 0;
                       // Without the save and restore, the shift and rotation would add up from
                       // one label to the next and displace the hub as well.
                       painter.save();
                       painter.translate(c);
                       painter.rotate(degrees(flipped ? m + pi : m));
                       painter.setFont(font);
                       painter.setPen(Color::black.resolve(env));
                       const double x = flipped ? -0.6 * r : 0.6 * r;
                       painter.drawText(QRectF(x - 60, -20, 120, 40), Qt::AlignCenter,
                                        QString::fromStdString(labels[i]));
                       painter.restore();
                   }
               }
               QPainterPath hub;
               hub.addEllipse(c, 10, 10);
               painter.fillPath(hub, Color::white.resolve(env));
               QPainterPath rim;
               rim.addEllipse(circle);
               painter.strokePath(rim, QPen(Color::brown.opacity(0.7).resolve(env), 3));
               QPainterPath pointer;
               pointer.moveTo(c.x() - 9, c.y() - r - 8);
               pointer.lineTo(c.x() + 9, c.y() - r - 8);
               // The tip reaches 10 inside the circle, over the segment that it picks out.
               pointer.lineTo(c.x(), c.y() - r + 10);
               pointer.closeSubpath();
               painter.fillPath(pointer, Color::red.resolve(env));
           })
        .accessibilityLabel(tessel::L("룰렛"));
}

}  // namespace kettlemoor
