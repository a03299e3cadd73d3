#pragma once

#include <optional>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// A horizontal edge a body can land on (a window's top).
struct Ledge {
    double minX = 0;
    double maxX = 0;
    double y = 0;
    friend bool operator==(const Ledge&, const Ledge&) = default;
};

// A thrown body under gravity inside a box of walls whose bottom is the floor, with bounces, an
// optional ledge to land on, ground friction and a spin.
struct Fling {
    desktop::Point position;
    desktop::Vector velocity;
    desktop::Rect walls;
    std::optional<Ledge> ledge;
    double gravity = 2400;
    double restitution = 0.45;  // share of the falling speed returned as rebound
    double friction = 0.7;      // share of the horizontal speed kept at a landing
    int bounces = 0;
    bool landedOnLedge = false;
    double spin = 0;    // radians, kept in -pi...pi while flying
    double impact = 0;  // the largest falling speed at a landing so far

    void step(double dt);
    bool isSettled() const;

private:
    bool resting() const;
};

}  // namespace kettlemoor
