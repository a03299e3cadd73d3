#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"

namespace kettlemoor {

// A layer of the orb's inside that does not move while the weather and the size stay: drawn once
// into a picture for the place the painter puts it on its device (down to the fraction of a
// pixel, so its edges come out as if drawn there), and copied from then on.
class StillLayer {
public:
    // What the layer's drawing depends on.
    struct Key {
        WeatherKind kind = WeatherKind::clear;
        bool night = false;
        double side = 0;  // the layer is side x side points from the painter's origin
        double unit = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Rows of the picture copied at a time. Under the orb's round clip Qt hands a copy of 96 spans
    // or more to its worker threads, whose wake-ups cost far more than blending a picture this
    // small; a few rows at a time stay on the painting thread, and every pixel blends the same.
    static constexpr int bandRows = 8;

    // Draws the layer: from the kept picture, or with paint (in the painter's points) when the
    // key or the device place changed. A painter that turns or shears paints directly.
    void draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint);

    // The parts of the kept picture that are copied: bands of bandRows rows, each cut to the
    // columns that hold a pixel; rows and columns left transparent are not copied at all.
    const std::vector<QRect>& bands() const { return bands_; }

private:
    struct Made {
        Key key;
        double scale = 0;
        QPointF fraction;
        friend bool operator==(const Made&, const Made&) = default;
    };
    std::optional<Made> made_;
    QImage picture_;
    std::vector<QRect> bands_;
};

}  // namespace kettlemoor
