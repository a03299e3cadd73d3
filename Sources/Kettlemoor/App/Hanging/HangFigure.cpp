// App/Hanging holds the hanging friends.
#include "Kettlemoor/App/Hanging/HangFigure.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace kettlemoor {

using desktop::Point;
using desktop::Vector;

Dangle restingRope(Point anchor, double rest, StringFeel feel) {
    Dangle rope;
    rope.anchor = anchor;
    rope.restLength = rest;
    rope.stiffness = 60;
    rope.gravity = 900;
    rope.damping = feel == StringFeel::springy ? 1.8 : 0.6;
    rope.maxStretch = 2.5;
    rope.taut = feel == StringFeel::taut;
    // The reach decides for rest lengths under 10: a rest of 4 starts 10 below the anchor, while
    // 100 starts 115 below, with the same 900 / 60 of stretch that sag() counts.
    rope.position = {anchor.x, anchor.y - std::min(2.5 * rest, rest + 15)};
    return rope;
}

double HangFigure::bodyWidth() const { return std::max(charmSize.width, size.width); }

void HangFigure::fit(double panelHeight) {
    double room = panelHeight - bodyHeight();
    // A rest length under 1 skips the division, which rules out dividing by zero. A panel of 300
    // with a body of 225 and a rest of 50 gives 75 / 50 = 1.5; a body taller than the panel still
    // gets 1.1.
    if (rope.restLength >= 1) room /= rope.restLength;
    rope.maxStretch = std::clamp(room, 1.1, 2.5);
}

double HangFigure::sag() const {
    if (rope.taut) return 0;
    // The limit is the rope's length at rest under gravity, or its reach if that is shorter. With
    // a rest of 100 it is 115: no sag at that distance, and 0.5 * 100 * 0.6 = 30 when the end is
    // lifted to 57.5 from the anchor.
    const double limit = std::min(rope.maxStretch * rope.restLength, rope.gravity / rope.stiffness + rope.restLength);
    if (!(limit > 0)) return 0;
    return std::max(0.0, 1 - desktop::distance(rope.position, rope.anchor) / limit) * rope.restLength * 0.6;
}

std::array<HangFigure::Strand, 2> HangFigure::strands(double angle, double uptime) const {
    const Point b = rope.position, t = rope.anchor;
    const desktop::AffineTransform turn = desktop::AffineTransform::rotation(angle);
    const double lowered = sag();
    std::array<Strand, 2> out;
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        Point bodyEnd;
        double spread;
        if (grip) {
            bodyEnd = {side * 0.42 * size.width, -0.35 * size.height};
            spread = 0.42 * size.width;
        } else {
            const double base = charmSize.width > 0 ? charmSize.width : size.width / 2;
            // Measured from the rope's end before the body turns. A charm 40 wide ties its strands
            // 18 to either side; the floor of 4 keeps the two ends apart on a narrow one.
            bodyEnd = {side * std::max(0.5 * base - 2, 4.0), 0};
            spread = 8;
        }
        Strand& strand = out[std::size_t(i)];
        strand.start = {t.x + side * spread, t.y};
        strand.end = b + turn.apply(bodyEnd);
        // With y upwards, subtracting lowers the control point. A quadratic curve passes halfway
        // between its chord and its control, so a sag of 30 shows as a dip of 15.
        strand.control = (strand.start + strand.end) / 2 - Vector{0, lowered};
        if (wave > 0) {
            const Point s = strand.start, c = strand.control, e = strand.end;
            // Speed widens the ripple up to three times: 400 points per second doubles it, 800 and
            // above triple it.
            const double amplitude = wave * (1 + std::min(rope.velocity.length() / 400, 2.0));
            const Vector normal = Vector{-(e.y - s.y), e.x - s.x} / std::max(desktop::distance(e, s), 1.0);
            for (int k = 1; k <= 10; ++k) {
                const double u = k / 10.0;
                const Point q = s * ((1 - u) * (1 - u)) + c * (2 * (1 - u) * u) + e * (u * u);
                // The last sine fades the ripple out at both ends, so the strand stays tied at the
                // anchor and the body. The sign of side shifts the two strands' phases in opposite
                // directions.
                const double offset =
                    std::sin(9 * u + side * phase + 3 * uptime) * amplitude * std::sin(std::numbers::pi * u);
                strand.ripple.push_back(q + normal * offset);
            }
        }
    }
    return out;
}

bool HangFigure::hits(Point point, bool tilt, const AlphaHit* mask) const {
    // Turning the point back lets both tests use an upright body with the rope's end as origin.
    // Without a mask only the charm can be hit.
    const double phi = tilt ? -rope.angle() : 0;
    const Point local = desktop::AffineTransform::rotation(phi).apply(point - rope.position);
    if (std::fabs(local.x) <= charmSize.width / 2 && local.y >= -charmSize.height && local.y <= 0) return true;
    if (!mask) return false;
    // Moves the origin to the lower left corner of the character's frame: for a 60 by 80 character
    // without a charm, (0, -80) becomes (30, 0).
    return mask->hits({local.x + size.width / 2, local.y + charmSize.height + size.height}, size);
}

desktop::Size framedSize(desktop::Size picture) {
    const double longer = std::max(picture.width, picture.height);
    // A picture of 160 by 40 is halved to 80 by 20 and framed as 90 by 40. A longer side under 1
    // keeps scale 1, so an empty picture divides by nothing.
    const double scale = longer >= 1 ? std::min(80 / longer, 1.0) : 1;
    return {std::max(scale * picture.width, 8.0) + 10, std::max(scale * picture.height, 8.0) + 20};
}

SpriteImagePtr framedPicture(const tessel::RGBAImage& picture, double scale) {
    const desktop::Size framed = framedSize({double(picture.width), double(picture.height)});
    const double k = scale > 0 ? scale : 1;
    QImage canvas(int(std::ceil(framed.width * k)), int(std::ceil(framed.height * k)),
                  QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in this block only, so painting has ended before the canvas rows are
        // read below.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(k, k);
        QPainterPath card;
        // The half-point inset keeps the one-point outline, which is centred on the path, inside
        // the canvas.
        card.addRoundedRect(QRectF(0.5, 0.5, framed.width - 1, framed.height - 1), 2, 2);
        painter.fillPath(card, Qt::white);
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.18), 1));
        painter.drawPath(card);
        // This image borrows the picture's bytes without copying them, and expects rows packed at
        // four bytes per pixel.
        const QImage source(picture.bytes.data(), picture.width, picture.height, picture.width * 4,
                            QImage::Format_RGBA8888_Premultiplied);
        // 5-point margins left, right and on top; 15 below
        painter.drawImage(QRectF(5, 5, framed.width - 10, framed.height - 20), source);
    }
    tessel::RGBAImage bitmap;
    bitmap.width = canvas.width();
    bitmap.height = canvas.height();
    bitmap.bytes.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4);
    for (int row = 0; row < canvas.height(); ++row) {
        const uchar* line = canvas.constScanLine(row);
        std::copy(line, line + bitmap.width * 4, bitmap.bytes.begin() + std::ptrdiff_t(row) * bitmap.width * 4);
    }
    return SpriteImage::bitmaps(framed.width, framed.height, {std::move(bitmap)});
}

}  // namespace kettlemoor
