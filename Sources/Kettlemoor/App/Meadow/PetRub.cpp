/*
 * Turns a stream of pointer samples into pets by adding up the travel between successive samples
 * over one friend.
 */
#include "Kettlemoor/App/Meadow/PetRub.hpp"

#include <cmath>

namespace kettlemoor {

bool PetRub::feed(desktop::Point p, std::optional<std::size_t> who, double t) {
    if (!who) {
        last.reset();
        rubbed = 0;
        return false;
    }
    if (!last) {
        rubbed = 0;
        last = Sample{p, t, *who};
        return false;
    }
    const bool same = last->who == *who;
    // A resting pointer leaves the old sample's time in place, so moving again after more than 0.5
    // s restarts the count.
    if (same && last->p.x == p.x && last->p.y == p.y) return false;
    if (same && t - last->t <= pause) {
        rubbed += std::hypot(p.x - last->p.x, p.y - last->p.y);
        if (rubbed >= distance) {
            rubbed = 0;
            last = Sample{p, t, *who};
            return true;
        }
    } else {
        rubbed = 0;
    }
    last = Sample{p, t, *who};
    return false;
}

}  // namespace kettlemoor
