#pragma once

#include <functional>
#include <optional>

#include <QImage>
#include <QPainter>
#include <QPointF>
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

    // Draws the layer: from the kept picture, or with paint (in the painter's points) when the
    // key or the device place changed. A painter that turns or shears paints directly.
    void draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint);

private:
    struct Made {
        Key key;
        double scale = 0;
        QPointF fraction;
        friend bool operator==(const Made&, const Made&) = default;
    };
    std::optional<Made> made_;
    QImage picture_;
};

}  // namespace kettlemoor
