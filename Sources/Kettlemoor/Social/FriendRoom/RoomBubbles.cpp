/*
 * Places talk bubbles in two steps: wanted gives a bubble its place by its own seat and the
 * screen, then stacked takes a list of bubbles and pushes later ones off earlier ones. stacked
 * knows nothing of the screen, so its result can reach past the edge that wanted kept to.
 */
#include "Kettlemoor/Social/FriendRoom/RoomBubbles.hpp"

#include <algorithm>

namespace kettlemoor {
namespace {

bool collide(const desktop::Rect& a, const desktop::Rect& b) {
    using RoomBubbles::slack;
    const double w = std::min(a.width, b.width);
    const double h = std::min(a.height, b.height);
    // A bubble no more than 16 wide or high has nothing left after shrinking and never collides.
    if (!(w > 2 * slack) || !(h > 2 * slack)) return false;
    return a.minX() + slack < b.maxX() - slack && b.minX() + slack < a.maxX() - slack &&
           a.minY() + slack < b.maxY() - slack && b.minY() + slack < a.maxY() - slack;
}

}  // namespace

desktop::Rect RoomBubbles::wanted(const desktop::Rect& seat, desktop::Size sprite, desktop::Size bubble,
                                  const desktop::Rect& visible, bool below) {
    double x = seat.minX() + sprite.width / 2 - bubble.width / 2;
    double y = below ? seat.minY() - bubble.height + overSeat : seat.minY() + sprite.height - overSeat;
    // The upper bound is applied last, so a bubble wider than the screen lines up with the right
    // edge.
    x = std::min(std::max(x, visible.minX()), visible.maxX() - bubble.width);
    y = std::min(std::max(y, visible.minY()), visible.maxY() - bubble.height);
    return {x, y, bubble.width, bubble.height};
}

std::vector<desktop::Rect> RoomBubbles::stacked(std::vector<desktop::Rect> bubbles, bool down) {
    for (std::size_t i = 1; i < bubbles.size(); ++i) {
        desktop::Rect& moving = bubbles[i];
        bool moved = true;
        while (moved) {
            moved = false;
            // A move can land on an earlier bubble already passed in this round, so rounds repeat
            // until one moves nothing.
            for (std::size_t j = 0; j < i; ++j) {
                if (!collide(moving, bubbles[j])) continue;
                // The overlap left is 13, under the 16 that collide forgives, so the pair no
                // longer collides. Each move therefore goes more than 3 points the same way, which
                // makes the loop end.
                moving.y = down ? bubbles[j].minY() - moving.height + tuckedIn : bubbles[j].maxY() - tuckedIn;
                moved = true;
            }
        }
    }
    return bubbles;
}

}  // namespace kettlemoor
