#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/App/Play/PlayBody.hpp"

namespace kettlemoor {

// A horizontal surface a character can stand on, in global points (y up). The floor is solid;
// window tops are not.
struct PlayPlatform {
    double minX = 0;
    double maxX = 0;
    double y = 0;
    bool solid = false;
    friend bool operator==(const PlayPlatform&, const PlayPlatform&) = default;
};

namespace PlayPhysics {

// The surfaces inside a screen rectangle: first its bottom edge, solid; then, front to back and
// left to right, the parts of other programs' window tops that no window in front of them covers;
// then the top of the rug and of each prop. Only ordinary windows (layer 0, not fully
// transparent, at least 80 x 40) of processes other than `me` count; tops outside the screen and
// pieces shorter than shortestPiece are left out.
std::vector<PlayPlatform> platforms(const std::vector<desktop::ListedWindow>& windows, std::int32_t me,
                                    const desktop::Rect& screen, const std::optional<desktop::Rect>& rug = {},
                                    const std::vector<desktop::Rect>& props = {});

constexpr double shortestPiece = 40;

// How a body moves, in points and seconds.
constexpr double gravity = 2200;
constexpr double walkSpeed = 190;
constexpr double runSpeed = 360;
constexpr double jumpSpeed = 720;
constexpr double fallLimit = 1400;
constexpr int jumpLimit = 2;
// The moves play mode may offer: a quick second press of up jumps this high instead, holding up
// once a jump has spent its rise climbs at flySpeed while fuel lasts, and a quick second press of
// a walking key dashes until that key is let go.
constexpr double highJumpSpeed = 1000;
constexpr double flySpeed = 260;
constexpr double dashSpeed = 720;

// One step of dt seconds for a body of the size inside bounds: it walks or runs, jumps (twice
// before it stands again), crouches on the ground, drops through a window's top when down is held
// as it jumps, falls, and lands on the highest platform under its middle that its feet passed.
// Window tops catch it only from above; the solid floor always does. With `moves` it also jumps
// high, flies and dashes; standing fills its fuel again.
void step(PlayBody& body, const PlayInput& input, const std::vector<PlayPlatform>& platforms,
          const desktop::Rect& bounds, const desktop::Size& size, double dt, bool moves);

}  // namespace PlayPhysics
}  // namespace kettlemoor
