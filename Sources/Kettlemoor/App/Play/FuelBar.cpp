#include "Kettlemoor/App/Play/FuelBar.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace kettlemoor {
namespace {

// Points per art pixel, and the gap between the bar and the head.
constexpr int kFuelPixel = 2;
constexpr double kAboveHead = 4;
// The bar is a one-pixel outline around one row of cells, two pixels high.
constexpr int kBarWidth = FuelBar::cells + 2;
constexpr int kBarHeight = 4;

}  // namespace

int FuelBar::lit(double fuel, double full) {
    if (full <= 0 || fuel <= 0) return 0;
    return std::clamp(static_cast<int>(std::ceil(fuel / full * cells)), 1, cells);
}

const QImage& FuelBar::picture(int lit) {
    QImage& image = pictures_[static_cast<std::size_t>(lit)];
    if (!image.isNull()) return image;
    image = QImage(kBarWidth * kFuelPixel, kBarHeight * kFuelPixel, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(80, 45, 20));
    const QColor fill = lit * 4 <= cells ? QColor(240, 110, 60) : QColor(110, 205, 255);
    for (int cell = 0; cell < cells; ++cell) {
        const QColor color = cell < lit ? fill : QColor(60, 50, 60);
        p.fillRect((cell + 1) * kFuelPixel, kFuelPixel, kFuelPixel, (kBarHeight - 2) * kFuelPixel, color);
    }
    // A light top row on the lit cells, the shine of the characters' pixel art.
    if (lit > 0) p.fillRect(kFuelPixel, kFuelPixel, lit * kFuelPixel, kFuelPixel / 2, fill.lighter(130));
    return image;
}

void FuelBar::show(double fuel, double full, desktop::Point head) {
    if (fuel >= full) {
        if (piece_.visible()) piece_.hide();
        return;
    }
    const desktop::Size size{kBarWidth * kFuelPixel, kBarHeight * kFuelPixel};
    const int now = lit(fuel, full);
    if (now != shown_) {
        PieceArt art;
        art.image = picture(now);
        art.size = size;
        art.position = {size.width / 2, 0};
        piece_.setArt(std::move(art));
        shown_ = now;
    }
    piece_.setFrame({head.x - size.width / 2, head.y + kAboveHead, size.width, size.height});
    piece_.show();
}

}  // namespace kettlemoor
