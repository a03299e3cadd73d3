/*
 * Paints one sheet of paper from paths that all scale with its side s. body() centres the largest
 * square in the frame and calls draw(), which works in layers: paper, dashed border, snowflake and
 * number clipped to the paper, then the shadow and the folded corner on top. sheet() and flap()
 * share the fold line from (s - c, 0) to (s, c), so they meet only when given the same s and c.
 */
#include "Kettlemoor/UI/Season/SeasonPaper.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <QFont>
#include <QTransform>

#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor {
namespace {

constexpr std::array<const char*, 5> snowflake = {"..X..", "X.X.X", ".XXX.", "X.X.X", "..X.."};

}  // namespace

// With s = 100 and c = 40 the cut runs from (60, 0) to (100, 40). At c = 0 its two ends meet in
// the corner and the sheet is a full square; at c = s it is the lower left triangle.
QPainterPath SeasonPaper::sheet(double s, double c) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(s - c, 0);
    path.lineTo(s, c);
    path.lineTo(s, s);
    path.lineTo(0, s);
    path.closeSubpath();
    return path;
}

// The third point (s - c, c) is the corner (s, 0) mirrored in the fold line, so the flap has the
// same size as the piece missing from the sheet.
QPainterPath SeasonPaper::flap(double s, double c) {
    QPainterPath path;
    path.moveTo(s - c, 0);
    path.lineTo(s, c);
    path.lineTo(s - c, c);
    path.closeSubpath();
    return path;
}

// Five cells of s/16 span 0.3125 s, so the flake covers 0.1 s to 0.4125 s across and 0.62 s to
// 0.9325 s down, inside the square.
QPainterPath SeasonPaper::snow(double s) {
    QPainterPath path;
    const double side = s / 16;
    for (std::size_t r = 0; r < snowflake.size(); ++r) {
        for (std::size_t j = 0; snowflake[r][j] != '\0'; ++j) {
            if (snowflake[r][j] == 'X') path.addRect(0.1 * s + double(j) * side, 0.62 * s + double(r) * side, side, side);
        }
    }
    return path;
}

void SeasonPaper::draw(QPainter& painter, double s, int number, double peel, viewkit::Appearance appearance) {
    // Clamped because a c outside 0 to s would push the fold points out of the square.
    const double c = std::clamp(peel, 0.0, 1.0) * s;
    const QPainterPath outline = sheet(s, c);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, face.resolve(appearance));

    QPen dashed(edge.opacity(0.55).resolve(appearance), std::max(s / 60, 1.0));
    // Qt counts dash lengths in pen widths, hence the division. For s = 110 the pen is 1.83 wide
    // and the pattern {2.73, 2}, which is a dash of 5 points and a gap of 3.67.
    dashed.setDashPattern({(s / 22) / dashed.widthF(), (s / 30) / dashed.widthF()});
    dashed.setMiterLimit(10);
    dashed.setJoinStyle(Qt::MiterJoin);
    // Scaled first and then shifted: 0.06 + 0.88 + 0.06 = 1, so the border keeps an even margin
    // and follows the fold's cut.
    painter.strokePath(QTransform().translate(0.06 * s, 0.06 * s).scale(0.88, 0.88).map(outline), dashed);

    // Keeps the flake and the number off the corner that is folded away. It is lifted before the
    // fold is drawn, whose outline and shadow reach a little past the paper's edge.
    painter.setClipPath(outline);
    painter.fillPath(snow(s), edge.opacity(0.18).resolve(appearance));
    QFont font = viewkit::Font::system(0.3 * s, viewkit::FontWeight::heavy, viewkit::FontDesign::rounded).qfont();
    painter.setFont(font);
    painter.setPen(edge.opacity(0.75).resolve(appearance));
    painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QString::number(number));
    painter.setClipping(false);

    if (c > 0) {
        const QPainterPath fold = flap(s, c);
        // The shadow the folded corner casts, s/80 left and down, softened by a few wider layers.
        const double blur = s / 40;
        // The widest layer comes first and reaches s/40 past the fold. Each has an alpha of 21, so
        // the shadow is darkest where all three overlap.
        for (int step = 3; step >= 1; --step) {
            QPainterPathStroker spread;
            spread.setWidth(blur * step / 1.5);
            const QPainterPath shadow =
                (fold + spread.createStroke(fold)).translated(-s / 80, s / 80);
            painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.25 / 3)));
        }
        painter.fillPath(fold, back.resolve(appearance));
        painter.strokePath(fold, QPen(edge.opacity(0.35).resolve(appearance), 1));
    }
    painter.restore();
}

viewkit::View SeasonPaper::body() const {
    using namespace viewkit;
    const int shown = number;
    const double fold = peel;
    const bool outlined = selected;
    return Canvas([shown, fold, outlined](QPainter& painter, QSizeF size, const Environment& environment) {
        const double s = std::min(size.width(), size.height());
        painter.save();
        painter.translate((size.width() - s) / 2, (size.height() - s) / 2);
        draw(painter, s, shown, fold, environment.appearance);
        if (outlined) {
            painter.setRenderHint(QPainter::Antialiasing);
            // The 3 point line runs 3 points outside the square, covering 1.5 to 4.5 points from
            // it, so the selection ring does not touch the paper.
            painter.strokePath(roundedRectPath(QRectF(-3, -3, s + 6, s + 6), 3, Corners::continuous),
                               QPen(Color::accent.resolve(environment), 3));
        }
        painter.restore();
    });
}

}  // namespace kettlemoor
