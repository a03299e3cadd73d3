// App/Kit holds the desktop kit: click panels, gestures, physics, cries, marks, scene life.
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"

#include <algorithm>
#include <cmath>

#include <QImage>

namespace kettlemoor {

std::optional<AlphaHit> AlphaHit::from(const tessel::RGBAImage& image) {
    if (image.width < 1 || image.height < 1) return std::nullopt;
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    // Four bytes a pixel with alpha last; any other length is refused, so the loop below stays
    // inside the buffer.
    if (image.bytes.size() != count * 4) return std::nullopt;
    AlphaHit hit{image.width, image.height, std::vector<std::uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i) hit.alpha[i] = image.bytes[i * 4 + 3];
    return hit;
}

std::optional<AlphaHit> AlphaHit::from(const QImage& image) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) return std::nullopt;
    const QImage a = image.convertToFormat(QImage::Format_Alpha8);
    if (a.isNull()) return std::nullopt;
    AlphaHit hit{a.width(), a.height(), std::vector<std::uint8_t>(std::size_t(a.width()) * std::size_t(a.height()))};
    // Scan lines can carry padding at their ends, so each row is copied separately to keep alpha
    // tightly packed.
    for (int y = 0; y < a.height(); ++y)
        std::copy_n(a.constScanLine(y), a.width(), hit.alpha.begin() + std::ptrdiff_t(y) * a.width());
    return hit;
}

bool AlphaHit::hits(desktop::Point point, desktop::Size box) const {
    // The negated comparisons also turn away NaN sizes. The right and top edges lie outside, so
    // adjoining boxes don't both claim a point.
    if (!(box.width > 0) || !(box.height > 0) || point.x < 0 || point.y < 0 || point.x >= box.width ||
        point.y >= box.height)
        return false;
    const int column = std::min(int(std::floor(width * point.x / box.width)), width - 1);
    // y grows upward but row 0 is the top: with 50 rows and a box 100 high, y = 75 gives 12.5, row
    // 12. At y = 0 the result is 50, which the min brings back to 49.
    const int row = std::min(int(std::floor(height * (1 - point.y / box.height))), height - 1);
    return opaque(column, row);
}

}  // namespace kettlemoor
