/*
 * Encodes the text, then paints each dark module onto a white bitmap that the caller can show on a
 * high-density screen.
 */
#include "Kettlemoor/Assistant/Integrations/PhoneQR.hpp"

#include <qrencode.h>

#include <memory>
#include <string>

#include <QPainter>

namespace kettlemoor::Phone {

std::optional<QImage> qr(std::string_view text, int size) {
    if (size < 1) return std::nullopt;
    const std::string bytes(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!code || code->width < 1) return std::nullopt;

    // One white module around the code keeps it apart from whatever stands beside it.
    const int modules = code->width + 2;
    const int pixels = size * 2;
    // Whole-number edges spread the rounding and leave no gaps between modules. With size 100 and
    // a 21-module code, 200 pixels are shared by 23 modules: the first code column covers pixels 8
    // to 16 and the next starts at 17.
    const auto edge = [&](int module) { return module * pixels / modules; };
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        for (int y = 0; y < code->width; ++y) {
            for (int x = 0; x < code->width; ++x) {
                if (!(code->data[y * code->width + x] & 1)) continue;
                // QRect takes both corners as inclusive, hence the minus one.
                painter.fillRect(QRect(QPoint(edge(x + 1), edge(y + 1)), QPoint(edge(x + 2) - 1, edge(y + 2) - 1)),
                                 Qt::black);
            }
        }
    }
    // Set after painting, so the coordinates above are plain pixels.
    image.setDevicePixelRatio(2);
    return image;
}

}  // namespace kettlemoor::Phone
