/*
 * Turns drawing closures into RGBA pictures and paints character art into them. A closure works in
 * points with y upward; its strokes land in a QImage whose rows are then copied into the returned
 * RGBAImage, still premultiplied. Art goes the other way: its pixels are wrapped in a QImage for
 * one draw call and flipped to stand upright on the y-up canvas. The box overload of draw works
 * out a fit and passes it to the other, which paints.
 */
#include "Kettlemoor/App/RugCloth/RugCanvas.hpp"

#include <algorithm>
#include <cstring>

#include <QColor>
#include <QImage>
#include <QPainter>

namespace kettlemoor {

namespace RugArt {
namespace {

// The art's largest bitmap, or a drawn image rendered at 4 x its size.
tessel::RGBAImage sourcePixels(const SpriteImage& image, bool smooth) {
    const auto& reps = image.reps();
    const auto widest = std::max_element(reps.begin(), reps.end(),
                                         [](const auto& a, const auto& b) { return a.width < b.width; });
    if (widest != reps.end()) return *widest;
    return image.render(static_cast<int>(image.width() * 4), static_cast<int>(image.height() * 4), Appearance::light,
                        smooth ? Interpolation::high : Interpolation::none);
}

}  // namespace

QColor qColor(const RugColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

tessel::RGBAImage drawn(int width, int height, double scale, const Drawing& drawing) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends its work on the image before the rows
        // are read below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The negative y scale and the shift by height put the origin at the bottom left: with
        // scale 2 and height 704, a point at y = 100 lands on pixel row 704 - 200 = 504.
        painter.setTransform(QTransform(scale, 0, 0, -scale, 0, height));
        drawing(painter, desktop::Rect{0, 0, width / scale, height / scale});
    }
    tessel::RGBAImage result{width, height, tessel::Frame(static_cast<std::size_t>(width) * height * 4), true};
    for (int row = 0; row < height; ++row) {
        std::memcpy(result.bytes.data() + static_cast<std::size_t>(row) * width * 4, image.constScanLine(row),
                    static_cast<std::size_t>(width) * 4);
    }
    return result;
}

tessel::RGBAImage bitmap(const Drawing& drawing) {
    return drawn(static_cast<int>(canvas.width) * canvasScale, static_cast<int>(canvas.height) * canvasScale,
                 canvasScale, drawing);
}

void draw(QPainter& painter, const CharacterArt& art, const desktop::Rect& box) {
    if (const auto fitted = fit(art, box)) draw(painter, art, *fitted);
}

void draw(QPainter& painter, const CharacterArt& art, const Fit& fitted) {
    if (!art.image || !(art.image->width() > 0) || !(art.image->height() > 0)) return;
    const tessel::RGBAImage pixels = sourcePixels(*art.image, art.smooth);
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // This QImage only borrows the bytes, so pixels has to stay alive until drawImage is done.
    const QImage source(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                        QImage::Format_RGBA8888_Premultiplied);
    const double kx = pixels.width / art.image->width(), ky = pixels.height / art.image->height();
    const auto& src = fitted.src;
    const auto& dst = fitted.dst;
    // src has y upward while pixel rows count from the top: with an image height of 100, maxY 80
    // and ky 4, the first row is (100 - 80) * 4 = 80.
    const QRectF from(src.x * kx, (art.image->height() - src.maxY()) * ky, src.width * kx, src.height * ky);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, art.smooth);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    // the picture's rows run downward, the canvas's y upward
    painter.translate(dst.x, dst.maxY());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, dst.width, dst.height), source, from);
    painter.restore();
}

}  // namespace RugArt

}  // namespace kettlemoor
