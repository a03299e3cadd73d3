#pragma once

#include <memory>

#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A character sitting on a chair: the chair's back behind it, its front before it, the chair
// drawn at the pixel size of the character's cache (its frames are 34 sprite cells wide).
struct ChairSeatView {
    ChairArt chair;
    std::shared_ptr<const DogSpriteCache> cache;
    double t = 0;  // seconds into the sitter's pose loop

    viewkit::View body() const;

    // The sitter rests as it lies, at a calm load.
    static constexpr double load = 0.02;
};

}  // namespace kettlemoor
