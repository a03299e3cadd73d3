/*
 * Turns a view into a QImage without a window. renderToImage wraps the view in a temporary host,
 * gives it a size and passes it to renderHost, which also takes a caller's own host. The size must
 * be set first, because the pixel dimensions are read from it.
 */
#include "ViewKit/Render.hpp"

#include <cmath>

#include <QPainter>

#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {

QImage renderHost(ViewHost& host, double scale, std::optional<Color> background) {
    const QSizeF size = host.size();
    const double pixelsWide = std::floor(size.width() * scale), pixelsHigh = std::floor(size.height() * scale);
    // A view that settles at an endless or absurd size gets no image rather than an overflow.
    constexpr double largest = 1 << 15;
    // Written as a negated range test so that NaN, which fails these comparisons, is refused
    // before the casts to int.
    if (!(pixelsWide >= 1 && pixelsHigh >= 1 && pixelsWide <= largest && pixelsHigh <= largest)) return {};
    const int w = int(pixelsWide), h = int(pixelsHigh);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // Lets painting go on in points: at scale 2, a side of 100 points covers 200 pixels.
    image.setDevicePixelRatio(scale);
    image.fill(background ? background->resolve(host.environment()) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    host.paint(painter);
    return image;
}

QImage renderToImage(const View& view, QSizeF size, double scale, Appearance appearance,
                     std::optional<Color> background) {
    ViewHost host([view] { return view; }, Environment::forAppearance(appearance));
    host.setSize(size);
    return renderHost(host, scale, background);
}

}  // namespace viewkit
