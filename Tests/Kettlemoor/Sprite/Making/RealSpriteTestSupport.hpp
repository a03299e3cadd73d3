#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include <QImage>
#include <QPainter>

#include "Desktop/Geometry.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::testing {

using Pixel = std::array<int, 4>;  // premultiplied R, G, B, A

// A picture in one straight colour, premultiplied.
inline tessel::RGBAImage solidPicture(int width, int height, int r, int g, int b, int a = 255) {
    tessel::RGBAImage image = *tessel::RGBAImage::blank(width, height);
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
        image.bytes[i] = static_cast<std::uint8_t>(r * a / 255);
        image.bytes[i + 1] = static_cast<std::uint8_t>(g * a / 255);
        image.bytes[i + 2] = static_cast<std::uint8_t>(b * a / 255);
        image.bytes[i + 3] = static_cast<std::uint8_t>(a);
    }
    return image;
}

inline Pixel pixelAt(const tessel::Frame& bytes, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

// A clear 34 x 20 canvas at scale pixels per point, painted with y up from the bottom edge.
struct Canvas {
    explicit Canvas(double scale) : scale(scale), image(static_cast<int>(34 * scale), static_cast<int>(20 * scale), QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::transparent);
    }

    // A drawn frame read back at the scale it was drawn at.
    Canvas(const tessel::RGBAImage& frame, double scale)
        : scale(scale),
          image(QImage(frame.bytes.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBA8888_Premultiplied)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

    template <class Draw>
    void paint(Draw draw) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(QTransform(scale, 0, 0, -scale, 0, image.height()));
        draw(painter);
    }

    // The straight colour of the device pixel holding the canvas point.
    QColor at(desktop::Point point) const {
        return image.pixelColor(static_cast<int>(point.x * scale), static_cast<int>(image.height() - point.y * scale));
    }

    // Whether any pixel whose centre lies in the canvas rectangle has about that colour with at
    // least half alpha.
    bool holds(const desktop::Rect& area, const QColor& colour, int tolerance = 12) const {
        return any(area, [&](const QColor& c) {
            return c.alpha() >= 128 && std::abs(c.red() - colour.red()) <= tolerance &&
                   std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance;
        });
    }

    // Whether every pixel whose centre lies in the canvas rectangle is clear.
    bool clear(const desktop::Rect& area) const {
        return !any(area, [](const QColor& c) { return c.alpha() != 0; });
    }

    template <class Test>
    bool any(const desktop::Rect& area, Test test) const {
        for (int y = 0; y < image.height(); ++y) {
            const double centreY = (image.height() - y - 0.5) / scale;
            if (centreY < area.minY() || centreY >= area.maxY()) continue;
            for (int x = 0; x < image.width(); ++x) {
                const double centreX = (x + 0.5) / scale;
                if (centreX >= area.minX() && centreX < area.maxX() && test(image.pixelColor(x, y))) return true;
            }
        }
        return false;
    }

    double scale;
    QImage image;
};

}  // namespace kettlemoor::testing
