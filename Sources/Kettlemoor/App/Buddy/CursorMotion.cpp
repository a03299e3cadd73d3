/*
 * Turns successive pointer samples into a velocity, a capped speed and a list of recent fast
 * left-right reversals.
 */
#include "Kettlemoor/App/Buddy/CursorMotion.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

void CursorMotion::feed(desktop::Point p, double t) {
    if (last && t > last->t) {
        velocity = (p - last->p) / (t - last->t);
        speed = std::min(velocity.length(), 6000.0);
        std::erase_if(flips, [t](double flip) { return t - flip > 0.8; });
        // Slower moves leave side alone, so a fast right, a pause and a fast left still count as
        // one reversal.
        if (std::abs(velocity.x) > 900) {
            const int s = velocity.x > 0 ? 1 : -1;
            if (side != 0 && s != side) flips.push_back(t);
            side = s;
        }
    }
    last = Sample{p, t};
}

void CursorMotion::reset() {
    flips.clear();
    side = 0;
}

}  // namespace kettlemoor
