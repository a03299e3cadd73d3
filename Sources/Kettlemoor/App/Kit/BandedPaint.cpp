#include "Kettlemoor/App/Kit/BandedPaint.hpp"

#include <algorithm>

#include <QPainter>
#include <QRegion>

namespace kettlemoor {

void paintInBands(QPainter& painter, const QRegion& region, double scale,
                  const std::function<void(const QRegion& band)>& paint) {
    constexpr double bandPixels = 8;
    const int rows = std::max(1, int(bandPixels / std::max(scale, 1.0)));
    const QRect bounds = region.boundingRect();
    for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
        const QRegion band = region & QRect(bounds.left(), top, bounds.width(), rows);
        if (band.isEmpty()) continue;
        painter.save();
        painter.setClipRegion(band);
        paint(band);
        painter.restore();
    }
}

}  // namespace kettlemoor
