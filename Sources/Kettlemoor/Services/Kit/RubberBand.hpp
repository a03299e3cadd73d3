#pragma once

#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"

namespace kettlemoor {

// A body tied to an anchor by an elastic band with 48 points of slack, stepped at a fixed 60 Hz,
// with an optional floor to stand and bounce on.
struct RubberBand {
    double stiffness = 0;
    double damping = 0;
    double gravity = 0;
    desktop::Point anchor;
    std::optional<Ledge> floor;
    desktop::Point position;
    desktop::Vector velocity;
    double lag = 0;  // time handed in but not yet simulated
    int bounces = 0;

    void step(double dt);

private:
    void tick();
};

}  // namespace kettlemoor
