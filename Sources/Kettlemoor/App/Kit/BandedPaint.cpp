/*
 * Splits a repaint into low horizontal strips and runs the caller's paint function once for each,
 * under a matching clip. paintInBands cuts the whole region and restores the painter after each
 * band, while paintEachRectangle goes rectangle by rectangle.
 */
#include "Kettlemoor/App/Kit/BandedPaint.hpp"

#include <algorithm>

#include <QPainter>
#include <QRegion>

namespace kettlemoor {

void paintInBands(QPainter& painter, const QRegion& region, double scale,
                  const std::function<void(const QRegion& band)>& paint) {
    const int rows = bandRows(scale);
    const QRect bounds = region.boundingRect();
    for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
        // The intersection trims the last band: 20 rows in steps of 8 give bands of 8, 8 and 4.
        const QRegion band = region & QRect(bounds.left(), top, bounds.width(), rows);
        if (band.isEmpty()) continue;
        painter.save();
        painter.setClipRegion(band);
        paint(band);
        painter.restore();
    }
}

int bandRows(double scale) {
    constexpr double bandPixels = 8;
    // Scale 1 gives 8 rows, 1.5 gives 5 and 2 gives 4. The lower bound of 1 keeps the caller's
    // loop advancing at scales above 8.
    return std::max(1, int(bandPixels / std::max(scale, 1.0)));
}

void paintEachRectangle(QPainter& painter, const QRegion& region, int rows, const std::function<void()>& paint) {
    for (const QRect& r : region) {
        for (int top = r.top(); top <= r.bottom(); top += rows) {
            painter.setClipRect(QRect(r.left(), top, r.width(), std::min(rows, r.bottom() + 1 - top)));
            paint();
        }
    }
}

}  // namespace kettlemoor
