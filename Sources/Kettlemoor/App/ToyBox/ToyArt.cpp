// App/ToyBox holds the toy box.
#include "Kettlemoor/App/ToyBox/ToyArt.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace kettlemoor::ToyArt {
namespace {

// Takes 0xRRGGBB without an alpha byte: fromRgb ignores alpha and makes the colour opaque, so the
// opacity has to be set afterwards.
QColor hex(unsigned rgb, double opacity = 1) {
    QColor color = QColor::fromRgb(QRgb(rgb));
    color.setAlphaF(float(opacity));
    return color;
}

QColor white(double opacity) {
    return hex(0xFFFFFF, opacity);
}

QPen inkPen() {
    // The width is in the painter's units, so the outline grows with the image scale along with
    // the shapes.
    QPen pen(ink(), 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void fill(QPainter& p, const QPainterPath& path, const QColor& color) {
    p.fillPath(path, color);
}

// The stroke comes second and is centred on the path, so 0.75 of its width lies outside the shape.
// Shapes near the edge of the rectangle need an inset of at least that much to keep their outline
// whole.
void fillAndInk(QPainter& p, const QPainterPath& path, const QColor& color) {
    p.fillPath(path, color);
    p.strokePath(path, inkPen());
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath oval(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath box(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath circle(QPointF centre, double across) {
    return oval(QRectF(centre.x() - across / 2, centre.y() - across / 2, across, across));
}

// A pie slice between two angles measured counter-clockwise in y-up coordinates. The painter's
// own angles turn the other way once y points up, hence the signs.
QPainterPath pie(QPointF centre, double radius, double fromDegrees, double toDegrees) {
    // Starting the path at the centre makes arcTo draw the first straight side, and closing it
    // draws the second.
    QPainterPath path(centre);
    // For a slice from 30 to 90 degrees the painter gets a start of -30 and a sweep of -60.
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -fromDegrees,
               -(toDegrees - fromDegrees));
    path.closeSubpath();
    return path;
}

// Draws in the rectangle's own coordinates: (0, 0) is its lower-left corner.
class Local {
public:
    Local(QPainter& painter, const QRectF& rect) : painter_(painter) {
        painter_.save();
        // Qt calls the smallest y the top, so with y pointing up topLeft() is the lower-left
        // corner.
        painter_.translate(rect.topLeft());
    }
    // Undoes the shift and also pens or clips set meanwhile, so a drawing leaves the caller's
    // painter as it found it.
    ~Local() { painter_.restore(); }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

private:
    QPainter& painter_;
};

}  // namespace

QColor ink() {
    return hex(0x5C465C);
}

void trampoline(QPainter& p, const QRectF& rect) {
    const Local local(p, rect);
    const double W = rect.width(), H = rect.height();
    // The legs go first because they reach up to 0.6 * H + 1, past the mat's lower edge at 0.5 *
    // H; the mat then covers their upper ends.
    for (const double f : {0.16, 0.5, 0.84}) fillAndInk(p, rounded(QRectF(f * W - 2.5, 1, 5, 0.6 * H), 2.5), hex(0xA88BF0));
    fillAndInk(p, oval(QRectF(2, 0.5 * H, W - 4, 0.42 * H)), hex(0xFF9EC0));
    fill(p, oval(QRectF(11, 0.57 * H, W - 22, 0.26 * H)), hex(0x6C5BA7));
    fill(p, oval(QRectF(0.3 * W, 0.72 * H, 0.2 * W, 0.06 * H)), white(0.35));
    // Springs in equal steps along the near half of the rim.
    for (int i = 0; i < 7; ++i) {
        // Seven angles from 201.6 to 201.6 + 6 * 22.8 = 338.4 degrees, symmetric about 270. Their
        // sines are negative, which in y-up coordinates is the lower, near side.
        const double a = (201.6 + 22.8 * i) * std::numbers::pi / 180;
        // The rim oval has its centre at 0.5 * H + 0.21 * H = 0.71 * H and a half height of 0.21 *
        // H. The radii here are a little smaller, which keeps the dots inside the outline.
        const QPointF centre(W / 2 + (W / 2 - 6) * std::cos(a), 0.71 * H + (0.21 * H - 2.5) * std::sin(a));
        fill(p, circle(centre, 3.2), white(1));
    }
}

void ball(QPainter& p, const QRectF& rect) {
    const Local local(p, rect);
    const double W = rect.width(), H = rect.height();
    const QPointF centre(W / 2, H / 2);
    const QPainterPath body = oval(QRectF(1.5, 1.5, W - 3, H - 3));
    fill(p, body, white(1));
    p.save();
    // The slices below are drawn with radius W, about twice the ball's own, so the clip is what
    // gives them their round outer edge.
    p.setClipPath(body);
    const std::array colours{hex(0xFF7EA8), hex(0xF2C230), hex(0x5AAEF5)};
    // The slices cover 30 to 90, 150 to 210 and 270 to 330 degrees; the white body shows through
    // in the equal gaps between them.
    for (int i = 0; i < 3; ++i) fill(p, pie(centre, W, 30 + 120 * i, 90 + 120 * i), colours[std::size_t(i)]);
    // The clip must end before the outline is drawn, or the outer half of the stroke would be cut
    // off.
    p.restore();
    fill(p, circle(centre, 6), white(1));
    fill(p, oval(QRectF(0.22 * W, 0.6 * H, 0.2 * W, 0.13 * H)), white(0.7));
    p.strokePath(body, inkPen());
}

void cushion(QPainter& p, const QRectF& rect) {
    const Local local(p, rect);
    const double W = rect.width(), H = rect.height();
    const QRectF b(4, 2, W - 8, 0.8 * H - 2);
    for (const QPointF corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
        fillAndInk(p, circle(corner, 6), hex(0xF2C230));
    }
    fillAndInk(p, rounded(b, 11), hex(0xFFB3C7));
    QPen stitch(white(0.75), 1);
    // Dashes are counted in pen widths; at width 1 that makes 3 points drawn and 2.5 left open.
    stitch.setDashPattern({3, 2.5});
    stitch.setDashOffset(0);
    p.strokePath(rounded(b.adjusted(4, 3.5, -4, -3.5), 8), stitch);
    fill(p, circle(b.center(), 6), hex(0xE67896));
}

void slide(QPainter& p, const QRectF& rect) {
    const Local local(p, rect);
    const double W = rect.width(), H = rect.height();
    // The chute runs from its top near x = a at height t to its foot at x = b and height u; the
    // post, the chute and its shine are all placed from these four values.
    const double a = 0.35 * W, b = 0.92 * W, t = 0.84 * H, u = 0.16 * H;
    const QColor green = hex(0x4FC98E);
    // The post stands midway between a and b and ends at (t + u) / 2, the height of a straight
    // line between the two ends at that point.
    fillAndInk(p, box(QRectF((a + b) / 2 - 2, 1, 4, (t + u) / 2 - 1)), green);
    for (const double x : {0.07 * W, 0.3 * W}) fillAndInk(p, rounded(QRectF(x - 2, 1, 4, 0.84 * H), 2), green);
    for (const double y : {0.14 * H, 0.30 * H, 0.46 * H, 0.62 * H}) {
        // The rungs run from 0.07 * W over a width of 0.23 * W to 0.3 * W, the centre lines of the
        // two uprights, so both have to move together.
        fillAndInk(p, box(QRectF(0.07 * W, y, 0.23 * W, 3)), green);
    }
    // One closed outline: down the upper edge, out along the curved run-off to its lip at W - 2,
    // then back along the lower edge, which lies 9 to 10 points beneath.
    QPainterPath chute(QPointF(a - 2, t));
    chute.lineTo(b, u);
    chute.cubicTo(QPointF(b + 3, u - 2), QPointF(W - 5, 0.12 * H), QPointF(W - 2, 0.12 * H));
    chute.lineTo(W - 2, 0.04 * H);
    chute.cubicTo(QPointF(W - 8, 0.04 * H), QPointF(b, u - 9), QPointF(b - 4, u - 9));
    chute.lineTo(a - 2, t - 10);
    chute.closeSubpath();
    fillAndInk(p, chute, hex(0xFFC94A));
    QPen shine(white(0.6), 1.5);
    shine.setCapStyle(Qt::RoundCap);
    p.setPen(shine);
    p.drawLine(QPointF(a + 4, t - 4), QPointF(b - 4, u - 4));
    // Drawn last so that the platform, reaching to 0.37 * W, covers the start of the chute at 0.35
    // * W - 2.
    fillAndInk(p, rounded(QRectF(0.03 * W, 0.78 * H, 0.34 * W, 0.06 * H), 2), hex(0xA88BF0));
}

void cloud(QPainter& p, const QRectF& rect) {
    const Local local(p, rect);
    const double W = rect.width(), H = rect.height();
    QPainterPath shape = rounded(QRectF(3, 2, W - 6, 0.5 * H), 0.25 * H);
    // The base and the puffs overlap. Under the path's default odd-even rule the areas covered
    // twice would become holes.
    shape.setFillRule(Qt::WindingFill);
    // Each puff's top touches its centre's height.
    const std::array<std::array<double, 3>, 3> puffs{{{0.3 * W, 0.78 * H, 0.3 * H},
                                                      {0.52 * W, 0.78 * H, 0.38 * H},
                                                      {0.73 * W, 0.78 * H, 0.28 * H}}};
    // In y-up coordinates cy is the top edge and the oval hangs 2 * r below it. At H = 32 the
    // middle puff has r = 12.16 and reaches from 24.96 down to 0.64, well into the base.
    for (const auto& [cx, cy, r] : puffs) shape.addEllipse(QRectF(cx - 1.3 * r, cy - 2 * r, 2.6 * r, 2 * r));
    // Filling again over the stroke leaves only the outer half of the outline, and no seams.
    fill(p, shape, white(1));
    p.strokePath(shape, QPen(hex(0x5AAEF5), 3));
    fill(p, shape, white(1));
    fill(p, oval(QRectF(0.62 * W, 0.28 * H, 7, 4)), hex(0xFFB3C7, 0.8));
    fill(p, rounded(QRectF(0.2 * W, 5, 0.6 * W, 3), 1.5), hex(0xDCECFC));
}

void draw(ToyKind kind, QPainter& painter, const QRectF& rect) {
    switch (kind) {
        case ToyKind::trampoline: trampoline(painter, rect); break;
        case ToyKind::ball: ball(painter, rect); break;
        case ToyKind::cushion: cushion(painter, rect); break;
        case ToyKind::slide: slide(painter, rect); break;
        case ToyKind::cloud: cloud(painter, rect); break;
    }
}

QSizeF size(ToyKind kind) {
    switch (kind) {
        case ToyKind::trampoline: return {64, 40};
        case ToyKind::ball: return {30, 30};
        case ToyKind::cushion: return {60, 32};
        case ToyKind::slide: return {72, 56};
        case ToyKind::cloud: return {84, 32};
    }
    // Reached only by a value outside the listed kinds; a default QSizeF is an invalid size, not a
    // size of zero.
    return {};
}

QImage image(ToyKind kind, double scale) {
    const QSizeF points = size(kind);
    // Rounded up so that no part of a pixel is lost: the cloud at scale 1.3 is 109.2 by 41.6 and
    // gets 110 by 42 pixels.
    QImage picture(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before drawing.
    picture.fill(Qt::transparent);
    // Set before the painter opens, so that the drawing below is in points and the scale is not
    // applied by hand.
    picture.setDevicePixelRatio(scale);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // y up from the lower-left corner
    painter.translate(0, points.height());
    // Together with the shift before it this sends y to height - y: for the ball, 0 lands on the
    // bottom edge at 30 and 30 on the top edge at 0. In the other order the shift would be flipped
    // as well and the toy would leave the image.
    painter.scale(1, -1);
    draw(kind, painter, QRectF(QPointF(0, 0), points));
    return picture;
}

}  // namespace kettlemoor::ToyArt
