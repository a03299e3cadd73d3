#pragma once

#include <optional>

namespace kettlemoor {

// What one player's keys hold during a tick. `jump` is a press that has not been acted on yet;
// the others are held.
struct PlayInput {
    bool left = false;
    bool right = false;
    bool down = false;
    bool run = false;
    bool jump = false;
    friend bool operator==(const PlayInput&, const PlayInput&) = default;
};

// One player's body in global points (y up): x is the middle, y the feet.
struct PlayBody {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool onGround = false;
    int jumps = 0;  // jumps made since the body last stood
    bool crouching = false;
    bool facingLeft = false;
    double fuel = 0;
    bool flying = false;
    bool upHeld = false;
    // While dropping through a window's top: the height it left, whose platforms it falls past.
    std::optional<double> jumpFrom;
    friend bool operator==(const PlayBody&, const PlayBody&) = default;
};

}  // namespace kettlemoor
