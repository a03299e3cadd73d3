#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

// One still pose of the cursor buddy for the screenshot renderer, in the terms a tick draws with.
struct BuddyPose {
    double scale = 1;                // growth of the drawn box
    std::optional<BuddyGait> gait;   // none: the character has none of the gaits that would do
    bool facingLeft = false;
    double angle = 0;                // radians
    double sx = 1;
    double sy = 1;
    double pivot = 0;                // 0 turns about the bottom centre, 0.5 about the centre
    double lines = 0;                // strength of the motion lines
    double rise = 0;                 // points the sprite is lifted inside its window
    friend bool operator==(const BuddyPose&, const BuddyPose&) = default;
};

namespace BuddyPoses {

using HasGait = std::function<bool(BuddyGait)>;

// How much the buddy may grow under a boost setting: its largest scale minus 1.
double growth(BuddyBoost boost);

// The swing pose of strength k (0 ... 1), or the dizzy, wind-up or flight pose (a flight angle in
// radians wins over the wind-up, which wins over the swing lean).
BuddyPose swing(double k, bool dizzy, bool windup, std::optional<double> fly, double growth, const HasGait& has);

// A reaction t seconds after its start, for a buddy `height` points tall at scale 1.
BuddyPose reaction(Reaction reaction, double t, double height, const HasGait& has);

}  // namespace BuddyPoses
}  // namespace kettlemoor
