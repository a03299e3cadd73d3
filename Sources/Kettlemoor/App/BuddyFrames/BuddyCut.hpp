#pragma once

#include <map>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

class DogSpriteCache;

// The cursor buddy's animations cut from one sprite cache: the size of a frame in points, whether
// the art is smooth, and the frames of each gait the character has (a gait without frames is
// left out).
struct BuddyCut {
    desktop::Size size{68, 40};
    bool smooth = false;
    std::map<BuddyGait, SpriteFrames> frames;

    static BuddyCut from(const DogSpriteCache& cache);
};

}  // namespace kettlemoor
