/*
 * Draws the front or back half of the orb's shell, and offers it as a canvas view that repaints a
 * shared picture only when the shell, scale or size changes.
 */
#include "Kettlemoor/UI/Weather/WeatherOrbShell.hpp"

#include <cmath>

#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"

namespace kettlemoor {

void WeatherOrbShell::draw(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (front) {
        WeatherArt::glass(painter, c, r, u, theme);
        WeatherArt::standFront(painter, c, r, u, d, theme, label, december);
    } else {
        WeatherArt::standBack(painter, c, r, u, theme);
    }
    painter.restore();
}

viewkit::View WeatherOrbShell::body(std::shared_ptr<Picture> picture) const {
    // The closure holds its own copy, so it does not depend on this object's lifetime.
    const WeatherOrbShell shell = *this;
    return Canvas([shell, picture](QPainter& painter, QSizeF size, const viewkit::Environment&) {
        // Combining both terms gives the scale even for a turned painter, where m11 alone may be
        // 0.
        const double scale = std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12());
        if (scale <= 0 || size.isEmpty()) return;
        if (picture->shell != shell || picture->scale != scale || picture->size != size) {
            QImage image(static_cast<int>(std::ceil(size.width() * scale)),
                         static_cast<int>(std::ceil(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter offscreen(&image);
            offscreen.scale(scale, scale);
            shell.draw(offscreen);
            offscreen.end();
            *picture = {shell, scale, size, std::move(image)};
        }
        // Dividing the rounded-up pixel count by the scale avoids squeezing: width 10.3 at scale 2
        // gives 21 pixels, drawn 10.5 wide.
        painter.drawImage(QRectF(0, 0, picture->image.width() / scale, picture->image.height() / scale),
                          picture->image);
    });
}

}  // namespace kettlemoor
