/*
 * Simulates the body in fixed steps of 1/60 second, whatever the caller's frame rate: step() banks
 * elapsed time in lag and tick() spends it. A tick applies gravity, then the band's pull, then
 * ground friction and the speed cap, and moves the body last, so that landing is judged on the
 * final velocity.
 */
#include "Kettlemoor/Services/Kit/RubberBand.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {
constexpr double kStep = 1.0 / 60;
constexpr double kMaxLag = 0.125;  // a stalled owner runs at most seven steps at once
constexpr double kSlack = 48;
constexpr double kMaxSpeed = 2400;
}  // namespace

void RubberBand::step(double dt) {
    lag = std::min(lag + (dt > 0 ? dt : 0), kMaxLag);
    // The tolerance keeps rounding in the sum from delaying a due step by a frame.
    while (lag >= kStep - 1e-9) {
        lag -= kStep;
        tick();
    }
}

void RubberBand::tick() {
    // Exact equality works because landing assigns floor->y itself.
    const bool standing = floor && position.y == floor->y && position.x >= floor->minX &&
                          position.x <= floor->maxX && velocity.y <= 0;
    if (!standing) velocity.y -= gravity / 60;
    const double d = desktop::distance(anchor, position);
    // Being past the slack also keeps d above zero for the division below.
    if (d > kSlack) {
        const double pull = (d - kSlack) * stiffness / 60;
        velocity -= (position - anchor) * (pull / d);
        velocity *= std::exp(-damping / 60);
    }
    if (standing) {
        velocity.x *= std::exp(-8.0 / 60);
        velocity.y = std::max(velocity.y, 0.0);
    }
    const double speed = velocity.length();
    if (speed > kMaxSpeed) velocity *= kMaxSpeed / speed;
    const double yBefore = position.y;
    position += velocity / 60;
    if (floor && velocity.y < 0 && yBefore >= floor->y && position.y < floor->y && position.x >= floor->minX &&
        position.x <= floor->maxX) {
        position.y = floor->y;
        velocity.y = -0.7 * velocity.y;
        // Falling at 100 rebounds at 70 and counts; falling at 80 would give 56, so the body
        // rests.
        if (velocity.y < 60) {
            velocity.y = 0;
        } else {
            ++bounces;
        }
    }
}

}  // namespace kettlemoor
