/*
 * Paints a glass ball's surface, its turned stand and the label plate with QPainter, nearly
 * everything scaled from the ball's centre and radius. standRings turns those two into four
 * ellipse boxes, ringPoint and halfRing trace their edges, and shade fills the outlines built from
 * them. standBack, glass and standFront paint over one another, so they have to be called in that
 * order, with the ball's inside painted between the first two. Both stand functions compute the
 * same rings from the same inputs, which keeps the back and the front aligned.
 */
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include "Kettlemoor/UI/Weather/OrbPaint.hpp"
#include "Kettlemoor/UI/Weather/PixelArt.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor::WeatherArt {

namespace {

constexpr double step = 7.5;  // degrees between the points of a half ring

using namespace paint;

// Points of a ring from one angle to another in 24 steps of 7.5 degrees, the first moved to.
void halfRing(QPainterPath& path, const QRectF& box, double from, double direction, bool move) {
    // Without move, the ring's first point is joined by a straight line to the path's current
    // point; this is how the side of a band is drawn.
    if (move) {
        path.moveTo(ringPoint(box, from));
    } else {
        path.lineTo(ringPoint(box, from));
    }
    // Each angle is computed from i and not added up, so the last point lands 180 degrees from the
    // first: from 180 with direction -1 it ends at 0, having passed 90, the front.
    for (int i = 1; i <= 24; ++i) path.lineTo(ringPoint(box, from + direction * step * i));
}

QFont font(double size, viewkit::FontWeight weight, viewkit::FontDesign design) {
    return viewkit::Font::system(size, weight, design).qfont();
}

}  // namespace

QColor color(std::string_view hex, double alpha) {
    const tessel::RGBColor rgb = tessel::RGBColor::fromHex(hex);
    return QColor::fromRgbF(static_cast<float>(rgb.r / 255.0), static_cast<float>(rgb.g / 255.0),
                            static_cast<float>(rgb.b / 255.0), static_cast<float>(alpha));
}

// The height comes from the font alone, so it is the same for an empty text; only the width
// depends on the characters.
QSizeF textSize(const std::string& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void drawCentred(QPainter& painter, const std::string& text, const QFont& font, const QColor& color, QPointF centre) {
    const QFontMetricsF metrics(font);
    const QString shown = QString::fromStdString(text);
    const double width = metrics.horizontalAdvance(shown);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the left end of the baseline, so y goes up half the line height to the top of
    // the box, then down by the ascent. With height 12 and ascent 9 around y 100, the baseline is
    // at 103.
    painter.drawText(QPointF(centre.x() - width / 2, centre.y() - metrics.height() / 2 + metrics.ascent()), shown);
    painter.restore();
}

StandRings standRings(QPointF c, double r) {
    const double x = c.x();
    const double y = c.y();
    // With r = 100 around (0, 0) the collar spans y 65 to 91, the neck 91 to 121, the foot's top
    // 87 to 125 and its bottom 103 to 141. The collar starts above the ball's lowest point at 100,
    // so the ball sits in it. Both foot boxes have the same size, which makes the foot's side 0.16
    // r high all along.
    return {QRectF(x - 0.56 * r, y + 0.65 * r, 1.12 * r, 0.26 * r), QRectF(x - 0.66 * r, y + 0.91 * r, 1.32 * r, 0.30 * r),
            QRectF(x - 0.84 * r, y + 0.87 * r, 1.68 * r, 0.38 * r), QRectF(x - 0.84 * r, y + 1.03 * r, 1.68 * r, 0.38 * r)};
}

// As y grows downwards, a positive sine points to the front. In a box from (0, 0) to (20, 10), 0
// degrees gives (20, 5), 90 gives (10, 10) and 180 gives (0, 5).
QPointF ringPoint(const QRectF& box, double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    const QPointF mid = box.center();
    return {mid.x() + box.width() / 2 * std::cos(angle), mid.y() + box.height() / 2 * std::sin(angle)};
}

QPainterPath turned(const QRectF& top, const QRectF& bottom) {
    QPainterPath path;
    // The top ring stops at its right end and the bottom ring starts at its own, so the line
    // between them is the right side, and closing the path draws the left one. Starting the bottom
    // ring at the left would make the sides cross.
    halfRing(path, top, 180, 1, true);
    halfRing(path, bottom, 0, 1, false);
    path.closeSubpath();
    return path;
}

void shade(QPainter& painter, const QPainterPath& path, std::string_view hex) {
    painter.fillPath(path, color(hex));
    const QRectF box = path.boundingRect();
    // The light spans the path's own bounds, so a narrow band and a wide foot are lit alike. The
    // two transparent stops leave a strip of plain colour in the middle.
    QLinearGradient light(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    light.setColorAt(0, white(0.35));
    light.setColorAt(0.2, white(0.6));
    light.setColorAt(0.42, white(0));
    light.setColorAt(0.58, black(0));
    light.setColorAt(1, black(0.24));
    painter.fillPath(path, light);
}

double plateFontSize(double d) { return std::max(8.0, 0.06 * d); }

Plate plate(QPointF c, double r, double u, double d, double textWidth, double textHeight, bool hasText) {
    const double fs = plateFontSize(d);
    const double tw = hasText ? textWidth : 0;
    const double th = hasText ? textHeight + 2 : 2;
    // The font size serves as padding, half of it at each end of the text. With r 50, u 1, d 150
    // and a text of 40 x 11, the padding is 9, the width 49 (between 30 and 65), the height 13 and
    // the radius 2.
    const double width = std::min(1.3 * r, std::max(0.6 * r, fs + tw));
    const double height = std::max(0.2 * r, th);
    return {QRectF(c.x() - width / 2, c.y() + 1.06 * r - height / 2, width, height), std::min(2 * u, height / 2)};
}

const QImage& star() {
    static const QImage image = pixelArt({".y.", "yYy", ".y."});
    return image;
}

// Each layer is translucent and lies over what is already painted, so the ball's inside has to be
// there first. The thin outline comes last, to stay visible over the white rim.
void glass(QPainter& painter, QPointF c, double r, double u, WeatherTheme theme) {
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QPainterPath orb = ellipse(box);

    // The gradient's centre lies up and left of the ball's and stays clear for 0.73 r around it.
    // The upper left edge, 0.72 r away, gets no shade, while the lower right edge, 1.28 r away,
    // gets all of it.
    QRadialGradient depth(QPointF(c.x() - 0.18 * r, c.y() - 0.22 * r), 1.22 * r);
    depth.setColorAt(0.6, black(0));
    depth.setColorAt(1, black(0.3));
    painter.fillPath(orb, depth);

    // Only a crescent along the lower right edge lights up.
    QLinearGradient rimLight(c, QPointF(c.x() + 0.7 * r, c.y() + 0.7 * r));
    rimLight.setColorAt(0, white(0));
    rimLight.setColorAt(1, white(0.55));
    // Taking away the same circle moved up and left leaves the crescent, about 0.13 r wide at its
    // thickest.
    painter.fillPath(orb.subtracted(ellipse(box.translated(-0.1 * r, -0.08 * r))), rimLight);

    QLinearGradient rim(box.topLeft(), box.bottomRight());
    rim.setColorAt(0, white(0.95));
    rim.setColorAt(0.45, white(0.08));
    rim.setColorAt(0.6, white(0.08));
    rim.setColorAt(1, white(0.6));
    // A stroke straddles its path, so the box is pulled in by 0.8 u: the pen reaches 0.7 u
    // outwards and stays within the ball.
    painter.strokePath(ellipse(box.adjusted(0.8 * u, 0.8 * u, -0.8 * u, -0.8 * u)), pen(QBrush(rim), 1.4 * u));

    painter.save();
    // The origin moves to the highlight's centre before the turn, so the ellipse tilts about
    // itself. The restore below matters too, because the spots after it are placed in the ball's
    // coordinates.
    painter.translate(c.x() - 0.38 * r, c.y() - 0.5 * r);
    painter.rotate(-34);
    const QRectF window(-0.34 * r, -0.16 * r, 0.68 * r, 0.32 * r);
    QLinearGradient highlight(QPointF(0, window.top()), QPointF(0, window.bottom()));
    highlight.setColorAt(0, white(0.8));
    highlight.setColorAt(1, white(0.04));
    painter.fillPath(ellipse(window), highlight);
    painter.restore();

    painter.fillPath(ellipse(QRectF(c.x() - 0.68 * r, c.y() - 0.16 * r, 0.1 * r, 0.1 * r)), white(0.85));
    painter.fillPath(ellipse(QRectF(c.x() - 0.62 * r, c.y(), 0.05 * r, 0.05 * r)), white(0.7));

    const QRectF inner = box.adjusted(0.12 * r, 0.12 * r, -0.12 * r, -0.12 * r);
    QPainterPath arc;
    arc.moveTo(ringPoint(inner, -40));
    // Negative angles lie on the back half, here the upper right, and the arc stops just above the
    // ball's middle.
    for (int degrees = -36; degrees <= -8; degrees += 4) arc.lineTo(ringPoint(inner, degrees));
    painter.strokePath(arc, pen(white(0.45), 1.2 * u, Qt::RoundCap));

    painter.strokePath(ellipse(box.adjusted(0.25 * u, 0.25 * u, -0.25 * u, -0.25 * u)),
                       pen(color(WeatherThemes::colors(theme).outline, 0.6), 0.5 * u));
}

void standBack(QPainter& painter, QPointF c, double r, double u, WeatherTheme theme) {
    const WeatherThemes::Colors& colors = WeatherThemes::colors(theme);
    const StandRings rings = standRings(c, r);

    painter.save();
    painter.translate(c.x(), c.y() + 1.4 * r);
    // Flattening the painter squeezes the gradient along with the circle, giving a soft shadow
    // 2.04 r wide and about 0.27 r high. It is painted first so that the foot covers its middle.
    painter.scale(1, 0.13);
    QRadialGradient shadow(QPointF(0, 0), 1.02 * r);
    shadow.setColorAt(0, black(0.34));
    shadow.setColorAt(0.5, black(0.14));
    shadow.setColorAt(1, black(0));
    painter.fillPath(ellipse(QRectF(-1.02 * r, -1.02 * r, 2.04 * r, 2.04 * r)), shadow);
    painter.restore();

    const QPainterPath foot = turned(rings.footTop, rings.footBottom);
    shade(painter, foot, colors.stand);

    const QPainterPath face = ellipse(rings.footTop);
    // The foot's outline includes its top face, so shade() has just put the side's light there
    // too. The opaque colour covers that before the face gets a light of its own.
    painter.fillPath(face, color(colors.stand));
    QLinearGradient faceLight(rings.footTop.topLeft(), rings.footTop.bottomRight());
    faceLight.setColorAt(0, white(0.55));
    faceLight.setColorAt(1, white(0.15));
    painter.fillPath(face, faceLight);

    QPainterPath edge;
    // The front half of the top ring runs inside the foot's outline and is not part of it, so the
    // edge between face and side needs its own, fainter line.
    halfRing(edge, rings.footTop, 180, -1, true);
    painter.strokePath(edge, pen(color(colors.outline, 0.3), 0.5 * u));
    painter.strokePath(foot, pen(color(colors.outline, 0.7), 0.5 * u));

    const QFont heartFont = font(3.4 * u, viewkit::FontWeight::black, viewkit::FontDesign::standard);
    const std::string heart = tessel::L("♥");
    const double half = rings.footTop.width() / 2;
    for (const double dx : {-0.55 * r, 0.0, 0.55 * r}) {
        const double x = c.x() + dx;
        // Follows the front edge of the top face at dx, then goes 0.085 r down to about the middle
        // of the foot's side. With r = 100 and the ball at y 0, the middle heart is at 133.5 and
        // the outer two at about 128.9. The root needs dx within half the ring's width, and 0.55 r
        // is within 0.84 r.
        const double y = rings.footTop.center().y() +
                         rings.footTop.height() / 2 * std::sqrt(1 - (dx / half) * (dx / half)) + 0.085 * r;
        drawCentred(painter, heart, heartFont, color(colors.hearts), QPointF(x, y));
        painter.fillPath(ellipse(QRectF(x - 0.9 * u, y - 1.1 * u, 0.7 * u, 0.5 * u)), white(0.8));
    }
}

void standFront(QPainter& painter, QPointF c, double r, double u, double d, WeatherTheme theme,
                const std::optional<std::string>& label, bool december) {
    const WeatherThemes::Colors& colors = WeatherThemes::colors(theme);
    const StandRings rings = standRings(c, r);

    QPainterPath band;
    // Takes the front halves of both rings, the collar from right to left and the neck back again.
    // turned() would follow the back of the collar and so cover the bottom of the ball.
    halfRing(band, rings.collar, 0, 1, true);
    halfRing(band, rings.neck, 180, -1, false);
    band.closeSubpath();

    painter.save();
    const QRectF collar = rings.collar;
    // Limits the shade to the front half of the collar, within any clip the caller has set. The
    // restore lifts it again, or the plate and the star would be cut off.
    painter.setClipRect(QRectF(collar.left(), collar.center().y(), collar.width(), collar.height()), Qt::IntersectClip);
    QLinearGradient sink(QPointF(c.x(), collar.center().y()), QPointF(c.x(), collar.bottom()));
    sink.setColorAt(0, black(0));
    sink.setColorAt(1, black(0.25));
    painter.fillPath(ellipse(collar), sink);
    painter.restore();

    shade(painter, band, colors.stand);
    painter.strokePath(band, pen(color(colors.outline, 0.7), 0.5 * u));

    QPainterPath rim;
    halfRing(rim, collar, 180, -1, true);
    // The wider white stroke goes first, so the outline over it leaves 0.4 u of white on either
    // side.
    painter.strokePath(rim, pen(white(0.7), 1.3 * u));
    painter.strokePath(rim, pen(color(colors.outline, 0.7), 0.5 * u));

    const QFont plateFont = font(plateFontSize(d), viewkit::FontWeight::heavy, viewkit::FontDesign::rounded);
    // Measured in the same font that draws it below, so the plate fits. A default QSizeF is -1 x
    // -1, which plate() ignores when there is no text.
    const QSizeF text = label ? textSize(*label, plateFont) : QSizeF();
    const Plate shape = plate(c, r, u, d, text.width(), text.height(), label.has_value());
    const QPainterPath outline = viewkit::roundedRectPath(shape.rect, shape.radius, viewkit::Corners::continuous);
    painter.fillPath(outline, color(colors.plate));
    const QRectF shine(shape.rect.left() + u, shape.rect.top() + 0.6 * u, shape.rect.width() - 2 * u,
                       std::max(0.8 * u, 0.18 * shape.rect.height()));
    painter.fillPath(viewkit::roundedRectPath(shine, 0.5 * u, viewkit::Corners::continuous), color(colors.highlight));
    painter.strokePath(outline, pen(color(colors.outline), 0.5 * u));
    if (label) {
        drawCentred(painter, *label, plateFont, color(colors.outline),
                    QPointF(shape.rect.center().x(), shape.rect.center().y() + 0.5));
    }

    if (december) {
        const double z = star().width() * u;
        painter.save();
        // Without smoothing the enlarged art pixels keep hard edges. Each is u wide, and the
        // star's centre lies u below the top of the ball.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(c.x() - z / 2, c.y() - r - z / 2 + u, z, z), star());
        painter.restore();
    }
}

}  // namespace kettlemoor::WeatherArt
