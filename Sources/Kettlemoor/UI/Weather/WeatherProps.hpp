#pragma once

#include <optional>

#include <QImage>

#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"

namespace kettlemoor {

// The little things the character carries in the weather orb.
struct WeatherProps {
    WeatherProps() = delete;

    struct Prop {
        QImage image;     // one pixel per art pixel, outlined
        double dx = 0;    // where the bottom centre lies from the head point, in art pixels
        double dy = 0;
        bool mirrors = false;  // flips with a character walking left
        bool bobs = false;     // bobs up and down while the scene animates
    };

    static const Prop& umbrella();
    static const Prop& knitHat();
    static const Prop& balloon();
    static const Prop& littleCloud();
    static const Prop& sunglasses();
    static const Prop& flashlight();

    // The prop for the weather, or none; temp in whole degrees, none without a reading.
    static const Prop* prop(WeatherKind kind, bool night, std::optional<long long> temp);

    // Where a prop lies for a head point, in points: the image stretched by the art unit u,
    // mirrored with a flipped character when it mirrors, and bobbing when it bobs and the scene
    // animates (t in seconds).
    struct Placed {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool mirrored = false;
        friend bool operator==(const Placed&, const Placed&) = default;
    };
    static Placed place(const Prop& prop, double headX, double headY, double u, bool flip, bool animating, double t);
};

}  // namespace kettlemoor
