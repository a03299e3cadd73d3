#pragma once

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// A body hanging from an anchor (the pointer or a rope's end) on a spring, or on a rigid rope of
// fixed length when taut, with wind.
struct Dangle {
    desktop::Point anchor;
    double restLength = 0;
    double stiffness = 60;  // per second squared, per point of stretch
    double gravity = 900;   // pulls towards lower y
    double damping = 1.8;   // per second
    double maxStretch = 2.5;
    bool taut = false;
    desktop::Point position;
    desktop::Vector velocity;
    bool held = false;

    // wind: a horizontal acceleration.
    void step(double dt, double wind = 0);
    // Where the body hangs at rest.
    desktop::Point equilibrium() const;
    // Distance to the anchor over the resting length: 1 at rest.
    double stretch() const;
    // 0 hanging straight down, positive when the body is right of the anchor.
    double angle() const;
    // Keeps a dragged body within reach of the anchor; may take away outward speed.
    desktop::Point limited(desktop::Point p);

private:
    double reach() const { return restLength * maxStretch; }
    double hangLength() const;
};

}  // namespace kettlemoor
