#pragma once

#include <optional>

namespace kettlemoor {

// What one player's keys hold during a tick. `jump` is a press of up that has not been acted on
// yet, and `highJump` says that press came quickly after the one before; `dash` is held while the
// walking key held now was pressed twice quickly. The others are held.
struct PlayInput {
    bool left = false;
    bool right = false;
    bool down = false;
    bool run = false;
    bool jump = false;
    bool up = false;
    bool highJump = false;
    bool dash = false;
    friend bool operator==(const PlayInput&, const PlayInput&) = default;
};

// One player's body in global points (y up): x is the middle, y the feet.
struct PlayBody {
    // Seconds of flight a body has after standing.
    static constexpr double fullFuel = 1.5;

    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool onGround = false;
    int jumps = 0;  // jumps made since the body last stood
    bool crouching = false;
    bool facingLeft = false;
    double fuel = fullFuel;  // seconds of flight left
    bool flying = false;
    bool upHeld = false;  // up was held at the last step
    // While dropping through a window's top: the height it left, whose platforms it falls past.
    std::optional<double> jumpFrom;
    friend bool operator==(const PlayBody&, const PlayBody&) = default;
};

}  // namespace kettlemoor
