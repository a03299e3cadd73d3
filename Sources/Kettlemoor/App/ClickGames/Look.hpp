#pragma once

#include <map>
#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

// One character's frames at one pixel size, as the click games draw it: the frames of each gait
// it has, the size of a frame in points and whether it is drawn smooth or as crisp pixels.
struct Look {
    std::map<BuddyGait, SpriteFrames> frames;
    desktop::Size size;
    bool smooth = false;

    Look() = default;
    explicit Look(BuddyCut cut);
    // The character with that catalogue id (none: the user's own) from the desktop-friend sprites.
    Look(const std::optional<std::string>& character, double pixelSize);

    // A frame of the gait, else of stand, else of walk; n wraps around the frame count. Null when
    // none of the three has frames.
    SpriteImagePtr pose(BuddyGait gait, int n) const;
    bool has(BuddyGait gait) const { return frames.count(gait) > 0; }
};

}  // namespace kettlemoor
