/*
 * Converts the picture to one known 32-bit format if needed, then walks every pixel once and
 * stretches four bounds around those whose alpha is not 0.
 */
#include "Kettlemoor/App/Kit/InkedPixels.hpp"

#include <algorithm>

namespace kettlemoor {

QRect inkedPixels(const QImage& picture) {
    const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 only if no pixel had ink. Both corners are inclusive, so a lone pixel at
    // (3, 2) gives a 1 by 1 rectangle.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace kettlemoor
