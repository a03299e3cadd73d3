#pragma once

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A character in a pose, showing the frame for `t` seconds into the pose's loop at the pace of
// the processor load; framed to the cache's image size.
struct AnimatedDog {
    const DogSpriteCache& cache;
    tessel::DogPose pose = tessel::DogPose::walk;
    double cpu = 0;
    double t = 0;

    viewkit::View body() const;
};

}  // namespace kettlemoor
