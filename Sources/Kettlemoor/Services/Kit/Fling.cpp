/*
 * Moves a thrown body in substeps of at most 1/240 s. Each substep either slides a resting body
 * along its surface or flies it: gravity, movement, side walls, ceiling, then ledge or floor.
 * Resting is tested by exact equality, which works because a landing sets position.y to the
 * surface and zeroes a small rebound.
 */
#include "Kettlemoor/Services/Kit/Fling.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kettlemoor {

namespace {
constexpr double kSubstep = 1.0 / 240;
constexpr double kMaxStep = 0.1;
constexpr double kGroundSlowdown = 1500;
constexpr double kStopBouncingBelow = 120;
}  // namespace

bool Fling::resting() const {
    if (velocity.y != 0) return false;
    if (position.y == walls.minY()) return true;
    // Sliding past either end of the ledge makes this false, so the next substep lets the body
    // fall.
    return ledge && position.x >= ledge->minX && position.x <= ledge->maxX && position.y == ledge->y;
}

void Fling::step(double dt) {
    if (!(dt >= 0) || dt == 0) return;
    // Time beyond 0.1 s is dropped, not caught up later, which bounds the work of one call.
    double left = std::min(dt, kMaxStep);
    while (left > 0) {
        const double h = std::min(kSubstep, left);
        left -= h;
        if (resting()) {
            // Slowing takes up to 6.25 from the speed per full substep, capped at what is left so
            // that friction stops the body instead of reversing it.
            const double slow = std::min(kGroundSlowdown * h, std::abs(velocity.x));
            velocity.x -= std::copysign(slow, velocity.x);
            position.x = std::clamp(position.x + velocity.x * h, walls.minX(), walls.maxX());
            spin *= std::exp(-12 * h);
            continue;
        }
        const double yBefore = position.y;
        velocity.y -= gravity * h;
        position += velocity * h;
        spin = std::remainder(spin + velocity.x * h * 0.004, 2 * std::numbers::pi);

        if (position.x < walls.minX() || position.x > walls.maxX()) {
            position.x = std::clamp(position.x, walls.minX(), walls.maxX());
            velocity.x = -0.5 * velocity.x;
            ++bounces;
        }
        if (position.y > walls.maxY() && velocity.y > 0) {
            position.y = walls.maxY();
            velocity.y = -0.5 * velocity.y;
            ++bounces;
        }
        bool landed = false;
        // The ledge only catches a body that comes down onto it from at or above it.
        if (ledge && velocity.y < 0 && yBefore >= ledge->y && position.y < ledge->y && position.x >= ledge->minX &&
            position.x <= ledge->maxX && ledge->y > walls.minY()) {
            position.y = ledge->y;
            landedOnLedge = true;
            landed = true;
        } else if (position.y <= walls.minY()) {
            position.y = walls.minY();
            landedOnLedge = false;
            landed = true;
        }
        if (landed) {
            impact = std::max(impact, std::abs(velocity.y));
            velocity = {velocity.x * friction, -velocity.y * restitution};
            // With restitution 0.45, a landing at 200 rebounds at 90 and stays down, while one at
            // 300 rebounds at 135 and counts as a bounce.
            if (velocity.y < kStopBouncingBelow) {
                velocity.y = 0;
            } else {
                ++bounces;
            }
        }
    }
}

bool Fling::isSettled() const {
    // Zero vertical speed alone could be the top of an arc, so resting() is required too.
    return velocity.y == 0 && resting() && std::abs(velocity.x) < 30 && std::abs(spin) < 0.05;
}

}  // namespace kettlemoor
