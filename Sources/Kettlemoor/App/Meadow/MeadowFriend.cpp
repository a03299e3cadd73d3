/*
 * Tells which animation a friend shows from its reaction, walk state and rest gait, and puts it
 * down on the ground.
 */
#include "Kettlemoor/App/Meadow/MeadowFriend.hpp"

namespace kettlemoor {

// A gait listed with no frames counts as missing, so after a true answer the first frame can be
// taken.
bool MeadowFriend::has(BuddyGait g) const {
    const auto found = frames.find(g);
    return found != frames.end() && !found->second.empty();
}

BuddyGait MeadowFriend::gait() const {
    if (react) return has(react->r.gait) ? react->r.gait : BuddyGait::stand;
    if (walk.state == MeadowWalk::State::walk || walk.airborne()) return BuddyGait::walk;
    if (walk.state == MeadowWalk::State::sit) return BuddyGait::sleep;
    return rest;
}

void MeadowFriend::stop() {
    walk.target = walk.x;
    walk.state = MeadowWalk::State::idle;
    walk.y = 0;
    walk.vy = 0;
    walk.speed = 45;
    walk.vx = 0;
}

}  // namespace kettlemoor
