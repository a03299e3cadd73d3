/*
 * Keeps a motionless layer as a picture and copies it to the painter until the key, scale or
 * sub-pixel position changes. The cache cannot see what paint does, so anything that alters the
 * drawing has to be part of the key.
 */
#include "Kettlemoor/UI/Weather/StillLayer.hpp"

#include <algorithm>
#include <cmath>

#include <QTransform>

namespace kettlemoor {

namespace {

// The bands of a premultiplied picture that hold a pixel, each cut to its first and last such column.
std::vector<QRect> paintedBands(const QImage& picture, int rows) {
    std::vector<QRect> bands;
    for (int top = 0; top < picture.height(); top += rows) {
        const int bottom = std::min(top + rows, picture.height());
        int left = picture.width(), right = -1;
        for (int y = top; y < bottom; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < left; ++x) {
                if (line[x] != 0) left = x;
            }
            for (int x = picture.width() - 1; x > right; --x) {
                if (line[x] != 0) right = x;
            }
        }
        // An empty band still has left at the width and right at -1, so it is dropped.
        if (right >= left) bands.emplace_back(QPoint(left, top), QPoint(right, bottom - 1));
    }
    return bands;
}

}  // namespace

void StillLayer::draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint) {
    const QTransform device = painter.deviceTransform();
    // The square picture fits only an upright, evenly scaled, unmirrored painter.
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0) {
        paint(painter);
        return;
    }
    const double scale = device.m11();
    const QPointF corner(std::floor(device.dx()), std::floor(device.dy()));
    const Made wanted{key, scale, QPointF(device.dx(), device.dy()) - corner};
    if (made_ != wanted) {
        // The extra pixel makes room for the fractional shift: side 100 at scale 1.5 shifted by
        // 0.75 ends at 150.75, inside 151.
        const int pixels = static_cast<int>(std::ceil(key.side * scale)) + 1;
        picture_ = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        QPainter offscreen(&picture_);
        offscreen.setRenderHints(painter.renderHints());
        offscreen.translate(wanted.fraction);
        offscreen.scale(scale, scale);
        paint(offscreen);
        offscreen.end();
        bands_ = paintedBands(picture_, bandRows);
        made_ = wanted;
    }
    painter.save();
    // Bands are placed in whole device pixels, so the painter's own scale must not apply again.
    painter.resetTransform();
    for (const QRect& band : bands_) painter.drawImage(corner + QPointF(band.topLeft()), picture_, band);
    painter.restore();
}

}  // namespace kettlemoor
