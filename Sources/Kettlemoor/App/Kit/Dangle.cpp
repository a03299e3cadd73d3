/*
 * Moves a hanging body in small fixed time steps, so the motion hardly depends on the frame rate.
 * Each step applies spring, wind, gravity and damping, then pulls the body back within reach; a
 * taut rope skips the spring and is set to its hanging length instead. Position and velocity carry
 * over between calls, and dragging changes the same velocity.
 */
#include "Kettlemoor/App/Kit/Dangle.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {
constexpr double kSubstep = 1.0 / 240;
constexpr double kMaxStep = 0.1;
}  // namespace

// At rest the spring is stretched by gravity / stiffness: 15 points by default, so a rest length
// of 40 hangs at 55, within its reach of 100.
double Dangle::hangLength() const { return std::min(reach(), gravity / stiffness + restLength); }

void Dangle::step(double dt, double wind) {
    // Written as !(dt >= 0) so that NaN is refused too.
    if (held || !(dt >= 0) || dt == 0) return;
    double left = std::min(dt, kMaxStep);
    while (left > 0) {
        const double h = std::min(kSubstep, left);
        left -= h;
        const desktop::Vector r = position - anchor;
        const double d = std::max(r.length(), 0.001);
        const double k = taut ? 0 : -(d - restLength) * stiffness / d;
        const desktop::Vector acceleration = desktop::Vector{r.x * k + wind, r.y * k - gravity} - velocity * damping;
        velocity += acceleration * h;
        position += velocity * h;

        const double limit = reach();
        const desktop::Vector out = position - anchor;
        if (out.length() > limit) {
            const desktop::Vector u = out / out.length();
            const double along = velocity.dot(u);
            // Only outward speed goes; the sideways swing stays.
            if (along > 0) velocity -= u * along;
            position = anchor + u * limit;
        }
        if (taut) {
            const desktop::Vector rope = position - anchor;
            const desktop::Vector u = rope / std::max(rope.length(), 0.001);
            position = anchor + u * hangLength();
            velocity -= u * velocity.dot(u);
        }
    }
}

desktop::Point Dangle::equilibrium() const { return {anchor.x, anchor.y - hangLength()}; }

double Dangle::stretch() const { return desktop::distance(position, anchor) / hangLength(); }

double Dangle::angle() const { return std::atan2(position.x - anchor.x, anchor.y - position.y); }

desktop::Point Dangle::limited(desktop::Point p) {
    const desktop::Vector out = p - anchor;
    const double d = out.length();
    if (d <= reach()) return p;
    const desktop::Vector u = out / d;
    const double along = velocity.dot(u);
    if (along > 0) velocity -= u * along;
    return anchor + u * reach();
}

}  // namespace kettlemoor
