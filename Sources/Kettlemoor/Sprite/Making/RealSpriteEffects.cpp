/*
 * Places and paints the small effects around the body. The placing functions compute positions and
 * sizes from the body's box and the phase alone, without a painter, and the drawers turn these
 * into paths; only the bowl has its shape fixed in its drawer. Positions near the canvas edge are
 * capped so that effects stay in view beside a large or shifted body. Movement comes from the
 * phase through remainders or steady growth, so the same box and phase give the same picture.
 */
#include "Kettlemoor/Sprite/Making/RealSpriteEffects.hpp"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace kettlemoor::RealSpriteEffects {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1) { return QColor::fromRgbF(red, green, blue, alpha); }

QPointF at(desktop::Point point) { return {point.x, point.y}; }

// Text in a heavy sans-serif with its baseline starting at the point, upright although the
// canvas runs y up. Fonts need the GUI application; without one no text is drawn.
void drawText(QPainter& painter, const QString& text, double size, const QColor& colour, desktop::Point baseline) {
    // The cast also gives null when there is no application at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Laid out large and scaled down, since font pixel sizes are whole numbers.
    constexpr int layoutSize = 64;
    QFont font(QStringList{"Noto Sans CJK KR", "DejaVu Sans"});
    font.setPixelSize(layoutSize);
    font.setWeight(QFont::Black);
    QPainterPath path;
    path.addText(0, 0, font, text);
    painter.save();
    painter.translate(baseline.x, baseline.y);
    // The translation comes first so that the baseline stays in canvas points; the negative y
    // scale turns the glyphs, laid out with y down, upright. At size 5.5 the outline shrinks by
    // 5.5 / 64.
    painter.scale(size / layoutSize, -size / layoutSize);
    painter.fillPath(path, colour);
    painter.restore();
}

// fillPath takes its brush as an argument and leaves the painter's pen and brush alone, so nothing
// needs saving here.
void fillEllipse(QPainter& painter, const QRectF& rect, const QColor& colour) {
    QPainterPath path;
    path.addEllipse(rect);
    painter.fillPath(path, colour);
}

void fillAndStroke(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& stroke, double width) {
    painter.save();
    painter.setBrush(fill);
    painter.setPen(QPen(stroke, width));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

std::vector<Segment> speedLineSegments(const desktop::Rect& body, int phase) {
    constexpr double heights[] = {0.3, 0.55, 0.8};
    constexpr double lengths[] = {3.5, 5, 3.5};
    std::vector<Segment> segments;
    for (int i = 0; i < 3; ++i) {
        // The top line shows on even phases only, which makes the trail flicker.
        if (i == 2 && phase % 2 != 0) break;
        const double y = body.minY() + body.height * heights[i];
        // Neighbouring lines are shifted in turn. With the body's left edge at 10 and phase 0, the
        // lowest line runs from 7.7 to 11.2 and the middle one from 5 to 10; at phase 1 their
        // right ends swap to 10 and 11.2.
        const double x = body.minX() + 1.2 - ((phase + i) % 2) * 1.2;
        // The two limits differ so that a line pushed off the canvas keeps a length of 0.1 and
        // shows as a dot.
        segments.push_back({{std::max(x - lengths[i], 0.5), y}, {std::max(x, 0.6), y}});
    }
    return segments;
}

std::vector<desktop::Point> crumbCentres(int phase) {
    // The eating motions show crumbs at phases 1 and 3, so they alternate between these three and
    // the two below.
    if (phase % 4 == 1) return {{26.2, 5.6}, {27.4, 6.6}, {25.4, 4.4}};
    return {{26.6, 6.2}, {25.6, 5.2}};
}

double zzSize(int phase) { return 4.5 + phase; }

desktop::Point zzBaseline(const desktop::Rect& box, int phase) {
    // The letter drifts up and right as zzSize grows it. At phase 2, with the box's right edge at
    // 28 and top at 12, x would be 29.7 and is capped at 29.5, while y is 13.4.
    return {std::min(box.maxX() + 0.5 + 0.6 * phase, 29.5), std::min(box.maxY() - 1 + 1.2 * phase, 14.5)};
}

std::array<desktop::Point, 2> sweatDrops(const desktop::Rect& box, int phase) {
    // Each drop falls 1.1 per phase and starts again after three, the second one step ahead. For a
    // box top of 16 the first is at 13.5, 12.4, 11.3. The cap of 17.8 puts the tip, 2 higher, at
    // 19.8, just under the canvas top.
    return {desktop::Point{std::min(box.maxX() + 0.4, 32.8), std::min(box.maxY() - 2.5 - (phase % 3) * 1.1, 17.8)},
            desktop::Point{std::min(box.maxX() + 2.6, 32.8), std::min(box.maxY() - 1 - ((phase + 1) % 3) * 1.1, 17.8)}};
}

desktop::Point questionBaseline(const desktop::Rect& box) {
    // The cap of 13 leaves 7 points above the baseline, the size the mark is drawn at.
    return {std::min(box.maxX() + 0.2, 30.0), std::min(box.maxY() - 5, 13.0)};
}

std::vector<Star> sparkleStars(const desktop::Rect& box, int phase) {
    const desktop::Point anchors[] = {{box.minX() - 1.5, box.maxY() - 3},
                                      {box.maxX() + 1.5, box.maxY() - 1},
                                      {box.maxX() + 2, box.minY() + 4},
                                      {box.minX() - 1, box.minY() + 6}};
    std::vector<Star> stars;
    for (int i = 0; i < 4; ++i) {
        // Even phases show stars 0 and 2, odd ones 1 and 3.
        if ((phase + i) % 2 != 0) continue;
        const desktop::Point anchor = anchors[i];
        // Kept 1.6, the larger radius, away from every edge so that no tip leaves the 34 x 20
        // canvas.
        const desktop::Point inside{std::min(std::max(anchor.x, 1.6), 32.4), std::min(std::max(anchor.y, 1.6), 18.4)};
        // One of the two stars shown is large: 0, 3, 2, 1 for phases 0 to 3, so the bright one
        // goes round the body.
        stars.push_back({i, inside, (phase + i) % 4 == 0 ? 1.6 : 1.1});
    }
    return stars;
}

void speedLines(QPainter& painter, const desktop::Rect& body, int phase) {
    QPainterPath path;
    for (const Segment& segment : speedLineSegments(body, phase)) {
        path.moveTo(at(segment.from));
        path.lineTo(at(segment.to));
    }
    painter.save();
    QPen pen(rgb(0x96 / 255.0, 0xA0 / 255.0, 0xB4 / 255.0, 0.95), 0.8);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(path, pen);
    painter.restore();
}

void bowl(QPainter& painter, bool full) {
    QPainterPath outline;
    outline.moveTo(27, 3);
    outline.cubicTo(27, 1.4, 27.4, 0.35, 28.1, 0.35);
    outline.lineTo(32.3, 0.35);
    outline.cubicTo(33, 0.35, 33.4, 1.4, 33.4, 3);
    outline.closeSubpath();
    outline.setFillRule(Qt::WindingFill);
    painter.fillPath(outline, rgb(0.88, 0.32, 0.29));
    // The opening is centred on y 3, where the walls end, and covers their straight top edge; it
    // must follow the body of the bowl.
    fillEllipse(painter, {27, 2.25, 6.4, 1.5}, rgb(0.62, 0.18, 0.16));
    if (!full) return;
    // Narrower than the opening, so a dark rim stays visible, and reaching 4.7, above the rim's
    // 3.75, as a heap.
    fillEllipse(painter, {27.6, 2.7, 5.2, 2}, rgb(0.66, 0.42, 0.20));
    for (const QRectF kibble : {QRectF(28.5, 3.5, 0.8, 0.8), QRectF(30, 3.9, 0.8, 0.8), QRectF(31.2, 3.3, 0.8, 0.8)}) {
        fillEllipse(painter, kibble, rgb(0.46, 0.28, 0.12));
    }
}

void crumbs(QPainter& painter, int phase) {
    for (const desktop::Point centre : crumbCentres(phase)) {
        fillEllipse(painter, {centre.x - 0.35, centre.y - 0.35, 0.7, 0.7}, rgb(0.55, 0.34, 0.15));
    }
}

void zz(QPainter& painter, const desktop::Rect& box, int phase) {
    drawText(painter, QStringLiteral("z"), zzSize(phase), rgb(0x7E / 255.0, 0x9C / 255.0, 0xCB / 255.0),
             zzBaseline(box, phase));
}

void sweat(QPainter& painter, const desktop::Rect& box, int phase) {
    for (const desktop::Point drop : sweatDrops(box, phase)) {
        const double x = drop.x;
        const double y = drop.y;
        QPainterPath path;
        // Both curves run between the tip and the round bottom at y - 0.9, mirrored about x, so
        // the outline closes itself.
        path.moveTo(x, y + 2);
        path.cubicTo(x + 1.3, y + 0.4, x + 1.2, y - 0.9, x, y - 0.9);
        path.cubicTo(x - 1.2, y - 0.9, x - 1.3, y + 0.4, x, y + 2);
        fillAndStroke(painter, path, rgb(0x6C / 255.0, 0xC6 / 255.0, 0xF7 / 255.0),
                      rgb(0x2C / 255.0, 0x8B / 255.0, 0xD6 / 255.0), 0.35);
    }
}

void question(QPainter& painter, const desktop::Rect& box) {
    drawText(painter, QStringLiteral("?"), 7, rgb(0.96, 0.65, 0.14), questionBaseline(box));
}

void sparkles(QPainter& painter, const desktop::Rect& box, int phase) {
    for (const Star& star : sparkleStars(box, phase)) {
        const double x = star.centre.x;
        const double y = star.centre.y;
        const double r = star.radius;
        // Below half of r, so the sides bend inwards: at r 1.6 the inner corners are 0.48 from the
        // centre on each axis, where a plain diamond would have 0.8.
        const double q = 0.3 * r;
        QPainterPath path;
        path.moveTo(x, y + r);
        path.lineTo(x + q, y + q);
        path.lineTo(x + r, y);
        path.lineTo(x + q, y - q);
        path.lineTo(x, y - r);
        path.lineTo(x - q, y - q);
        path.lineTo(x - r, y);
        path.lineTo(x - q, y + q);
        path.closeSubpath();
        fillAndStroke(painter, path, rgb(1, 0.83, 0.30), rgb(0.85, 0.60, 0), 0.3);
    }
}

}  // namespace kettlemoor::RealSpriteEffects
