#include "Kettlemoor/Sprite/Making/RealSpritePainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/Sprite/Making/LanczosScale.hpp"
#include "Kettlemoor/Sprite/Making/RealSpriteEffects.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

namespace {

using Effect = RealSprite::Effect;

// The twelve ring directions, every 30 degrees from 0.
constexpr int ringDirections = 12;

// A deep copy in the painter's native premultiplied format (a channel reorder, no rounding).
QImage paintable(const tessel::RGBAImage& image) {
    return QImage(image.bytes.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888_Premultiplied)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void fillEllipse(QPainter& painter, const QRectF& rect, double opacity) {
    QPainterPath path;
    path.addEllipse(rect);
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, opacity));
}

QImage clearImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The device pixel offsets of the twelve ring directions at the radius in the body's space,
// whose y runs down, under the transform's linear part.
std::vector<QPointF> ringOffsets(const QTransform& body, double radius) {
    std::vector<QPointF> offsets;
    for (int i = 0; i < ringDirections; ++i) {
        const double angle = i * 30 * std::numbers::pi / 180;
        const double x = radius * std::cos(angle);
        const double y = -radius * std::sin(angle);
        offsets.emplace_back(body.m11() * x + body.m21() * y, body.m12() * x + body.m22() * y);
    }
    return offsets;
}

// A ring of the body's silhouette: its copies moved by each offset, in a flat colour.
struct Ring {
    std::vector<QPointF> offsets;  // device pixels
    QColor colour;
    double opacity;
};

// The rings laid over one another in order, as drawing the silhouette once per offset into a
// layer per ring and laying the layers down does. Every copy moves all pixels by the same
// fraction, so each is a bilinear blend of four whole-pixel shifts with fixed weights. Pixels
// where the body itself is opaque stay clear: the body is drawn over them.
QImage rings(const QImage& body, const std::vector<Ring>& list) {
    const int bodyWidth = body.width();
    const int bodyHeight = body.height();
    QImage layer = clearImage(bodyWidth, bodyHeight);
    int left = bodyWidth, right = -1, top = bodyHeight, bottom = -1;
    for (int y = 0; y < bodyHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(body.constScanLine(y));
        for (int x = 0; x < bodyWidth; ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0 || list.empty()) return layer;
    double reach = 0;
    for (const Ring& ring : list) {
        for (const QPointF& offset : ring.offsets) reach = std::max({reach, std::fabs(offset.x()), std::fabs(offset.y())});
    }
    // Only the area around the drawn pixels can be covered.
    const int margin = static_cast<int>(std::ceil(reach)) + 1;
    const int x0 = std::max(0, left - margin), x1 = std::min(bodyWidth - 1, right + margin);
    const int y0 = std::max(0, top - margin), y1 = std::min(bodyHeight - 1, bottom + margin);
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;

    // The area's alpha with a clear margin, so shifted reads need no bounds checks.
    const int paddedWidth = width + 2 * margin;
    std::vector<float> alpha(static_cast<std::size_t>(paddedWidth) * static_cast<std::size_t>(height + 2 * margin));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(body.constScanLine(y0 + y)) + x0;
        float* target = alpha.data() + static_cast<std::size_t>(y + margin) * paddedWidth + margin;
        for (int x = 0; x < width; ++x) target[x] = static_cast<float>(qAlpha(line[x])) / 255.0f;
    }

    struct Tap {
        std::ptrdiff_t delta;  // from a pixel to the upper left of its four source pixels
        float w00, w10, w01, w11;
    };
    struct Prepared {
        std::vector<Tap> taps;
        float red, green, blue, opacity;
    };
    std::vector<Prepared> prepared;
    for (const Ring& ring : list) {
        Prepared& made = prepared.emplace_back();
        for (const QPointF& offset : ring.offsets) {
            const double sourceX = -offset.x();
            const double sourceY = -offset.y();
            const int shiftX = static_cast<int>(std::floor(sourceX));
            const int shiftY = static_cast<int>(std::floor(sourceY));
            const auto fx = static_cast<float>(sourceX - shiftX);
            const auto fy = static_cast<float>(sourceY - shiftY);
            made.taps.push_back({static_cast<std::ptrdiff_t>(shiftY) * paddedWidth + shiftX, (1 - fx) * (1 - fy),
                                 fx * (1 - fy), (1 - fx) * fy, fx * fy});
        }
        made.red = static_cast<float>(ring.colour.redF());
        made.green = static_cast<float>(ring.colour.greenF());
        made.blue = static_cast<float>(ring.colour.blueF());
        made.opacity = static_cast<float>(ring.opacity);
    }

    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y0 + y)) + x0;
        const float* centre = alpha.data() + static_cast<std::size_t>(y + margin) * paddedWidth + margin;
        for (int x = 0; x < width; ++x) {
            if (centre[x] >= 1) continue;
            // Premultiplied source-over of each ring on the ones before it.
            float red = 0, green = 0, blue = 0, covered = 0;
            for (const Prepared& ring : prepared) {
                float clear = 1;
                for (const Tap& tap : ring.taps) {
                    const float* upper = centre + x + tap.delta;
                    const float* lower = upper + paddedWidth;
                    clear *= 1 - (tap.w00 * upper[0] + tap.w10 * upper[1] + tap.w01 * lower[0] + tap.w11 * lower[1]);
                }
                const float a = ring.opacity * (1 - clear);
                red = ring.red * a + red * (1 - a);
                green = ring.green * a + green * (1 - a);
                blue = ring.blue * a + blue * (1 - a);
                covered = a + covered * (1 - a);
            }
            if (covered <= 0) continue;
            line[x] = qRgba(static_cast<int>(red * 255 + 0.5f), static_cast<int>(green * 255 + 0.5f),
                            static_cast<int>(blue * 255 + 0.5f), static_cast<int>(covered * 255 + 0.5f));
        }
    }
    return layer;
}

double bodyHeight(PhotoLook::Size size) {
    switch (size) {
        case PhotoLook::Size::small: return 14;
        case PhotoLook::Size::medium: return 17;
        case PhotoLook::Size::large: return 20;
    }
    return 17;
}

double outlineWidth(PhotoLook::Outline outline) {
    switch (outline) {
        case PhotoLook::Outline::none: return 0;
        case PhotoLook::Outline::thin: return 0.5;
        case PhotoLook::Outline::bold: return 1.0;
    }
    return 0;
}

}  // namespace

RealSpritePainter::RealSpritePainter(const RealSprite& sprite) : sprite_(sprite) {
    // A picture whose bytes do not match its size counts as missing.
    for (const auto& [slot, picture] : sprite.sources()) {
        if (pixels::isWhole(picture)) filled_.insert(slot);
    }
}

std::optional<tessel::RGBAImage> RealSpritePainter::frame(CustomSlot slot, const RealSprite::Motion& motion, int width,
                                                          int height, double scale) {
    if (width <= 0 || height <= 0) return std::nullopt;
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        paint(painter, slot, motion, scale);
    }
    const QImage rgba = canvas.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto out = tessel::RGBAImage::blank(width, height);
    if (!out || rgba.isNull()) return std::nullopt;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(out->bytes.data() + static_cast<std::size_t>(y) * rowBytes, rgba.constScanLine(y), rowBytes);
    return out;
}

void RealSpritePainter::paint(QPainter& painter, CustomSlot slot, const RealSprite::Motion& motion, double scale) {
    const std::optional<CustomSlot> source = sourceSlot(slot, filled_);
    if (!source) return;
    const tessel::RGBAImage& picture = sprite_.sources().at(*source);
    const desktop::Size box = bodyBox(picture.width, picture.height, sprite_.look().size);
    const QImage& prepared = prepare(*source, picture, box, scale);
    const PhotoLook::Outline outline = sprite_.look().outline;
    const auto has = [&motion](Effect effect) { return motion.fx.contains(effect); };

    // The canvas runs y up from the image's bottom edge.
    painter.setTransform(QTransform(scale, 0, 0, -scale, 0, painter.device()->height()));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const Placement place = placement(box, motion);
    if (has(Effect::speed)) RealSpriteEffects::speedLines(painter, place.body, motion.phase);
    if (outline != PhotoLook::Outline::none) {
        const double k = std::max(1 - 0.12 * motion.dy, 0.6);
        fillEllipse(painter, {place.origin.x - 0.36 * box.width * k, 0.2, 0.72 * box.width * k, 1.1}, 0.16);
    }

    painter.save();
    painter.translate(place.origin.x, place.origin.y);
    if (motion.lying) {
        if (box.height >= 1.2 * box.width) fillEllipse(painter, {-box.width / 2, -motion.dy - 0.5, box.width, 1}, 0.22);
        painter.scale(place.squashX * motion.sx, place.squashY / motion.sx);
    } else {
        painter.rotate(-motion.angle);
        painter.scale(motion.sx, motion.sy);
    }
    if (sprite_.flipped()) painter.scale(-1, 1);
    // Pictures keep their top row up: from here y runs down from the top of the box.
    painter.translate(0, box.height);
    painter.scale(1, -1);
    const QTransform transform = painter.worldTransform();
    painter.restore();

    QImage body = clearImage(painter.device()->width(), painter.device()->height());
    {
        QPainter bodyPainter(&body);
        bodyPainter.setRenderHints(painter.renderHints());
        bodyPainter.setTransform(transform);
        bodyPainter.drawImage(QRectF(-box.width / 2, 0, box.width, box.height), prepared);
    }
    // The outline goes over the rim, so the rim shows as a pale band outside it.
    const RingRadii radii = ringRadii(outline, scale);
    std::vector<Ring> around;
    if (sprite_.lightRim()) around.push_back({ringOffsets(transform, radii.rim), Qt::white, 0.55});
    if (outline != PhotoLook::Outline::none) {
        const RealSprite::Color colour = sprite_.outline_;
        around.push_back({ringOffsets(transform, radii.outline), QColor::fromRgbF(colour.red, colour.green, colour.blue),
                          outline == PhotoLook::Outline::thin ? 0.8 : 0.95});
    }
    painter.save();
    painter.resetTransform();
    if (!around.empty()) painter.drawImage(0, 0, rings(body, around));
    painter.drawImage(0, 0, body);
    painter.restore();

    if (has(Effect::bowlEmpty) || has(Effect::bowlFull)) RealSpriteEffects::bowl(painter, has(Effect::bowlFull));
    if (has(Effect::crumbs)) RealSpriteEffects::crumbs(painter, motion.phase);
    if (has(Effect::zz)) RealSpriteEffects::zz(painter, place.effects, motion.phase);
    if (has(Effect::sweat)) RealSpriteEffects::sweat(painter, place.effects, motion.phase);
    if (has(Effect::question)) RealSpriteEffects::question(painter, place.effects);
    if (has(Effect::sparkle)) RealSpriteEffects::sparkles(painter, place.effects, motion.phase);
}

const QImage& RealSpritePainter::prepare(CustomSlot slot, const tessel::RGBAImage& picture, desktop::Size box,
                                         double scale) {
    // One sprite always gives a slot the same box, so the box is not part of the key.
    const auto key = std::pair(slot, scale);
    if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    const int width = std::max(1, static_cast<int>(std::ceil(box.width * scale * 2)));
    const int height = std::max(1, static_cast<int>(std::ceil(box.height * scale * 2)));
    std::optional<tessel::RGBAImage> image = lanczos(picture, width, height);
    if (!image) image = pixels::resample(picture, width, height, Interpolation::high);
    return prepared_.emplace(key, paintable(*image)).first->second;
}

desktop::Size RealSpritePainter::bodyBox(int pictureWidth, int pictureHeight, PhotoLook::Size size) {
    const double height = bodyHeight(size);
    const double width = pictureWidth * height / std::max(pictureHeight, 1);
    constexpr double widest = 28;
    if (width > widest) return {widest, height * widest / width};
    return {width, height};
}

RealSpritePainter::Placement RealSpritePainter::placement(desktop::Size box, const RealSprite::Motion& motion) {
    const double half = box.width / 2;
    const bool bowl = motion.fx.contains(Effect::bowlEmpty) || motion.fx.contains(Effect::bowlFull);
    // Beside the bowl the box's right edge stands at 27.5, or its left edge at 0 when wider.
    const double centre = bowl ? std::max(half, 27.5 - half) : motion.dx + 17;
    const double base = 0.75 + motion.dy;
    Placement place;
    place.origin = {centre, base};
    place.body = {centre - half, base, box.width, box.height};
    if (motion.lying) {
        const bool tall = box.height >= 1.2 * box.width;
        place.squashX = tall ? 1.12 : 1.06;
        place.squashY = tall ? 0.62 : 0.78;
        const double width = place.squashX * box.width;
        place.effects = {centre - width / 2, base, width, box.height * place.squashY};
    } else {
        place.effects = {centre - half, base, box.width, box.height * motion.sy};
    }
    return place;
}

RealSpritePainter::RingRadii RealSpritePainter::ringRadii(PhotoLook::Outline outline, double scale) {
    const double width = outlineWidth(outline);
    return {std::max(1 / scale, 0.5) + width, std::max(width, 1 / scale)};
}

std::optional<tessel::RGBAImage> RealSpritePainter::lanczos(const tessel::RGBAImage& picture, int width, int height) {
    const std::optional<tessel::RGBAImage> scaled = pixels::lanczos3(picture, width, height);
    if (!scaled) return std::nullopt;
    return pixels::unsharpMask(*scaled, 1.2, 0.6);
}

}  // namespace kettlemoor
