/*
 * Paints the cat as a sprite frame with its raised paw, slammed paw or caught mark drawn over it
 * as vector shapes. One routine does the painting for both uses: straight onto a caller's painter,
 * or into an off-screen canvas that becomes a sprite image of its own. Measures are in art pixels,
 * a fixed fraction of the frame's width, so the additions scale with the sprite. The paw reaches
 * past the frame, so callers need a rectangle of the grown size, with the frame in its lower left
 * corner.
 */
#include "Kettlemoor/Drift/PawCat/PawCatArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {
namespace {

// The frame's width is taken as this many art pixels: a frame 68 points wide makes one art pixel 2
// points.
constexpr double kArtColumns = 34;
constexpr double kRoom = 6;  // art pixels of room on the right and on top

struct CatFrame {
    SpriteImagePtr picture;
    PointSize size;
    bool smooth = false;
};

struct Inks {
    QColor fur, line;
};

// Without a coat the cat is mid-grey with black lines. Otherwise the outline is the fur colour at
// 35 %, so a channel of 0.6 becomes 0.21.
Inks inks(const std::optional<tessel::CatProfile>& coat) {
    if (!coat) return {QColor::fromRgbF(0.6f, 0.6f, 0.6f), Qt::black};
    const auto& c = coat->baseColor;
    const QColor fur(c.r, c.g, c.b);
    const float keep = 0.35f;  // blended 65 % toward black
    return {fur, QColor::fromRgbF(float(fur.redF()) * keep, float(fur.greenF()) * keep, float(fur.blueF()) * keep)};
}

const QColor kPad = QColor::fromRgbF(0.95f, 0.55f, 0.62f);
const QColor kMark = QColor::fromRgbF(0.86f, 0.22f, 0.25f);

// The QImage constructor only borrows the bytes; the copy lets the result outlive the image it
// came from.
QImage qimage(const tessel::RGBAImage& image) {
    return QImage(image.bytes.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

void drawCat(QPainter& painter, const CatFrame& frame, const std::optional<tessel::CatProfile>& coat, PawPose paw,
             bool facingLeft, const QRectF& r, Appearance appearance) {
    if (!painter.isActive()) return;
    painter.save();
    // Maps x to left + right - x, which mirrors the cat inside the same rectangle, so the room for
    // the paw then lies on the left. Everything below can be laid out as if the cat faced right.
    if (facingLeft) {
        painter.translate(r.left() + r.right(), 0);
        painter.scale(-1, 1);
    }
    const double w = frame.size.width, h = frame.size.height;
    const double u = w / kArtColumns;
    // Lengths below are measured upward from the rectangle's bottom edge, as the art is laid out.
    auto at = [&](double x, double up) { return QPointF(x, r.bottom() - up); };
    // Takes the lower left corner measured upward and turns it into the top left corner that Qt
    // expects, with y growing downward.
    auto box = [&](double x, double up, double width, double height) {
        return QRectF(x, r.bottom() - up - height, width, height);
    };

    // A caught cat hops 3 art pixels. The frame and the mark are placed from y0, so they rise
    // together.
    const double lift = paw.kind == PawPose::Kind::caught ? 3 * u : 0;
    const double x0 = r.left(), y0 = lift;
    if (frame.picture) {
        // The frame is rendered at the size it will have on the device: 68 points at a scale of 2
        // ask for 136 pixels. Mirroring makes m11 negative, hence the absolute value.
        const double device = std::abs(painter.deviceTransform().m11());
        const int pw = std::max(1, int(std::lround(w * device))), ph = std::max(1, int(std::lround(h * (device))));
        const auto quality = frame.smooth ? Interpolation::high : Interpolation::none;
        const auto pixels = frame.picture->render(pw, ph, appearance, quality);
        // An empty rendering is skipped, but the paw or mark is still drawn.
        if (pixels.width > 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, frame.smooth);
            painter.drawImage(box(x0, y0, w, h), qimage(pixels));
        }
    }

    const Inks ink = inks(coat);
    const double xr = x0 + w;
    const QPointF shoulder = at(xr - 5 * u, y0 + 6 * u);
    const double thin = std::max(0.8 * u, 1.0);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Draws the limb twice, a wide dark line and then a narrower one in fur colour, which leaves
    // an outline of 0.8 art pixels on each side. It comes before the pad, which covers its end.
    auto arm = [&](QPointF to) {
        painter.setPen(QPen(ink.line, 3.6 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(shoulder, to);
        painter.setPen(QPen(ink.fur, 2 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(shoulder, to);
    };
    // The paw itself around a point given in art coordinates (x, up).
    auto pawPad = [&](double px, double pup) {
        painter.setPen(QPen(ink.line, thin));
        painter.setBrush(ink.fur);
        painter.drawRoundedRect(box(px - 2.3 * u, pup - 2 * u, 4.6 * u, 4 * u), 2 * u, 2 * u);
    };

    switch (paw.kind) {
        case PawPose::Kind::up: {
            const double p = paw.progress;
            // As progress goes from 0 to 1 the paw moves 1.5 art pixels inward and 3 up, from 12
            // to 15 above the base. At its furthest right the pad reaches 3.3 art pixels past the
            // frame, within the 6 of room.
            const double tx = xr + u - 1.5 * u * p, tup = y0 + 12 * u + 3 * u * p;
            arm(at(tx, tup));
            pawPad(tx, tup);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPad);
            painter.drawEllipse(box(tx - u, tup - 1.4 * u, 2 * u, 1.5 * u));
            for (const double dx : {-1.9, -0.5, 0.9}) painter.drawEllipse(box(tx + dx * u, tup + 0.5 * u, u, u));
            break;
        }
        case PawPose::Kind::down: {
            const double px = xr + 0.5 * u, pup = y0 + 2.2 * u;
            arm(at(px, pup));
            pawPad(px, pup);
            painter.setPen(QPen(ink.line, thin, Qt::SolidLine, Qt::RoundCap));
            // Three short strokes fan out above the paw to mark the blow; the right one ends 5 art
            // pixels past the frame, still inside the room.
            painter.drawLine(at(px - 2.5 * u, pup + 2.5 * u), at(px - 4.5 * u, pup + 4.5 * u));
            painter.drawLine(at(px, pup + 3.5 * u), at(px, pup + 6 * u));
            painter.drawLine(at(px + 2.5 * u, pup + 2.5 * u), at(px + 4.5 * u, pup + 4.5 * u));
            break;
        }
        case PawPose::Kind::caught: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kMark);
            // A bar above a dot, over the right end of the frame.
            painter.drawRoundedRect(box(xr - 4 * u, y0 + 17 * u, 2 * u, 5 * u), u, u);
            painter.drawEllipse(box(xr - 4 * u, y0 + 14 * u, 2 * u, 2 * u));
            break;
        }
        case PawPose::Kind::none: break;
    }
    painter.restore();
}

}  // namespace

// Both sides grow by the same amount, taken from the width alone: 68 x 48 becomes 80 x 60.
PointSize DriftCatArt::grown(PointSize frame) {
    const double room = frame.width / kArtColumns * kRoom;
    return {frame.width + room, frame.height + room};
}

// The frame keeps the cache's own size and sits at the lower left of `in`; it is not stretched to
// fill it.
void DriftCatArt::draw(QPainter& painter, const SpriteImagePtr& frame, const DogSpriteCache& cache,
                       const std::optional<tessel::CatProfile>& coat, PawPose paw, bool facingLeft, const QRectF& in,
                       Appearance appearance) {
    drawCat(painter, {frame, cache.imageSize(), cache.smooth()}, coat, paw, facingLeft, in, appearance);
}

// Uses the pose's first frame, or none if the pose has no frames, in which case only the paw or
// mark appears. The drawing function captures its values by copy and does not refer to the cache
// later.
SpriteImagePtr DriftCatArt::image(const DogSpriteCache& cache, tessel::DogPose pose,
                                  const std::optional<tessel::CatProfile>& coat, PawPose paw, bool facingLeft) {
    const auto frames = cache.frames(pose, std::nullopt, 0);
    CatFrame frame{frames.empty() ? nullptr : frames.front(), cache.imageSize(), cache.smooth()};
    const PointSize size = grown(frame.size);
    return SpriteImage::drawn(size.width, size.height,
                              [frame, coat, paw, facingLeft, size](int width, int height, Appearance appearance,
                                                                    Interpolation) {
                                  QImage canvas(width, height, QImage::Format_RGBA8888_Premultiplied);
                                  // A new QImage holds undefined pixels, so it has to be cleared
                                  // before painting.
                                  canvas.fill(Qt::transparent);
                                  {
                                      // The inner scope ends the painter before the canvas is
                                      // read.
                                      QPainter painter(&canvas);
                                      // Lets drawCat work in points whatever pixel size is asked
                                      // for; it reads this scale back to choose the frame's
                                      // resolution.
                                      painter.scale(width / size.width, height / size.height);
                                      drawCat(painter, frame, coat, paw, facingLeft,
                                              QRectF(0, 0, size.width, size.height), appearance);
                                  }
                                  tessel::RGBAImage out = *tessel::RGBAImage::blank(width, height);
                                  out.smooth = frame.smooth;
                                  // Copies row by row, so the result does not depend on how QImage
                                  // pads its lines.
                                  for (int y = 0; y < height; ++y)
                                      std::memcpy(out.bytes.data() + std::size_t(y) * std::size_t(width) * 4,
                                                  canvas.constScanLine(y), std::size_t(width) * 4);
                                  return out;
                              });
}

}  // namespace kettlemoor
