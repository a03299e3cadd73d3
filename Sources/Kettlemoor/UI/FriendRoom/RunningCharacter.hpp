#pragma once

#include <memory>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The user's own character running, as it flies in or walks up to a friend's seat: the frame of
// the run pose at a processor load of 0.6 for the time the view is built.
struct RunningCharacter {
    std::shared_ptr<const DogSpriteCache> cache;
    double t = 0;

    viewkit::View body() const;

    // The character as the settings select it, at the room's pixel size.
    static std::shared_ptr<const DogSpriteCache> ownCache();
    static constexpr double load = 0.6;
};

}  // namespace kettlemoor
