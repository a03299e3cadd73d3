#include "Kettlemoor/UI/Weather/StillLayer.hpp"

#include <cmath>

#include <QTransform>

namespace kettlemoor {

void StillLayer::draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0) {
        paint(painter);
        return;
    }
    const double scale = device.m11();
    const QPointF corner(std::floor(device.dx()), std::floor(device.dy()));
    const Made wanted{key, scale, QPointF(device.dx(), device.dy()) - corner};
    if (made_ != wanted) {
        const int pixels = static_cast<int>(std::ceil(key.side * scale)) + 1;
        picture_ = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        QPainter offscreen(&picture_);
        offscreen.setRenderHints(painter.renderHints());
        offscreen.translate(wanted.fraction);
        offscreen.scale(scale, scale);
        paint(offscreen);
        offscreen.end();
        made_ = wanted;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(corner, picture_);
    painter.restore();
}

}  // namespace kettlemoor
