#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

namespace kettlemoor {

void FriendRoom::tickOn() {
    if (timer) return;
    lastTick = queue_.clock().uptime();
    // The handle is the room's own, so a room that is gone is never called.
    timer = queue_.every(1.0 / 60.0, 0, [this] {
        tick();
        stopWhenResting();
    });
}

bool FriendRoom::stillMoving() const {
    for (const auto& seat : seats) {
        if (seat->fling) return true;
        if (!seat->held && seat->hang && !seat->hang->atRest()) return true;
    }
    return (flown && !flown->fling.isSettled()) || !shots.empty() || walker.has_value();
}

void FriendRoom::stopWhenResting() {
    if (!stillMoving()) timer.reset();
}

}  // namespace kettlemoor
