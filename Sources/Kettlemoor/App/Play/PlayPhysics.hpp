#pragma once

#include <cstdint>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/WindowList.hpp"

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
// left to right, the parts of other programs' window tops that no window in front of them covers.
// Only ordinary windows (layer 0, not fully transparent, at least 80 x 40) of processes other
// than `me` count; tops outside the screen and pieces shorter than shortestPiece are left out.
std::vector<PlayPlatform> platforms(const std::vector<desktop::ListedWindow>& windows, std::int32_t me,
                                    const desktop::Rect& screen);

constexpr double shortestPiece = 40;

}  // namespace PlayPhysics
}  // namespace kettlemoor
