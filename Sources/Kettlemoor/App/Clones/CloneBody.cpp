/*
 * Applies movement orders to a clone by changing two separate things: walk, which holds x and the
 * hop, and groundTarget, the line it should reach.
 */
#include "Kettlemoor/App/Clones/CloneBody.hpp"

#include "Kettlemoor/App/Clones/CloneBehaviourRules.hpp"

namespace kettlemoor {

bool CloneBody::settled() const {
    return !lent && walk.state != MeadowWalk::State::walk && ground == groundTarget && !inAir() && !fling && !react &&
           !held;
}

void CloneBody::hop() {
    if (inAir()) return;
    walk.state = MeadowWalk::State::hop;
    walk.vy = CloneRules::hopSpeed;
}

void CloneBody::walkTo(double x, double line, double speed) {
    walk.speed = speed;
    // Only exactly runSpeed counts as running, so the games pass it here and set their own
    // walk.speed afterwards.
    running = speed == CloneRules::runSpeed;
    if (!inAir()) {
        walk.target = x;
        walk.state = MeadowWalk::State::walk;
    }
    groundTarget = line;
    napping = false;
}

void CloneBody::stopWalk() {
    // Everything in walk except x is replaced, so a hop ordered before this call is lost.
    walk = MeadowWalk{.x = walk.x, .target = walk.x, .speed = CloneRules::walkSpeed};
    groundTarget = ground;
}

}  // namespace kettlemoor
