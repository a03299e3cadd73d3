/*
 * Advances the hanging friends by one step. The breeze is eased first because every rope reads its
 * strength, then each rope and its frame move, and only then are overlapping pairs pushed apart,
 * so bumps work on this step's positions. Figures are changed in place through the caller's
 * pointers, which must not be null.
 */
#include "Kettlemoor/App/Hanging/HangMotion.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

using desktop::Point;
using desktop::Vector;

double windPush(WindLevel level) {
    switch (level) {
        case WindLevel::calm: return 0;
        case WindLevel::light: return 45;
        case WindLevel::fresh: return 120;
        case WindLevel::strong: return 260;
        case WindLevel::local: return 45;
    }
    return 0;
}

bool Breeze::step(double t, double dt, const std::function<double()>& roll) {
    if (push <= 0) {
        now = 0;
        target = 0;
        return false;
    }
    // The first gust is set 1 to 4 seconds ahead. Each lasts 0.8 to 2.2 seconds at 1.6 to 2.6
    // times push, so 72 to 117 for a push of 45, and the next follows 3 to 9 seconds after its
    // end.
    const double gust = nextGust ? *nextGust : t + 1 + 3 * roll();
    if (gust <= t) {
        target = push * (1.6 + roll());
        gustEnd = t + 0.8 + 1.4 * roll();
        nextGust = gustEnd + 3 + 6 * roll();
    } else {
        nextGust = gust;
        if (t >= gustEnd) target = push;
    }
    // Covers 5% of the gap in a step of 1/30 second; the cap makes a step longer than 2/3 second
    // land on the target instead of overshooting it.
    now += (target - now) * std::min(1.5 * dt, 1.0);
    return now != 0;
}

HangStep stepFriends(std::vector<HangFigure*>& friends, Breeze& breeze, double t, double dt, bool still,
                     bool ringing, const std::function<double()>& roll) {
    HangStep result;
    result.moving = still ? false : breeze.step(t, dt, roll);
    for (HangFigure* figure : friends) {
        Dangle& rope = figure->rope;
        const double wind = still ? 0 : (1 + 0.3 * std::sin(figure->phase + 1.4 * t)) * breeze.now;
        rope.step(dt, wind);
        const double speed = rope.velocity.length();
        // Speed alone would not do: a swinging rope is nearly still at its turning point, so it
        // must also be within half a point of equilibrium to count as at rest.
        if (rope.held || speed >= 2 || desktop::distance(rope.position, rope.equilibrium()) >= 0.5) {
            result.moving = true;
        }
        const bool animating = rope.held || speed > 40;
        figure->frameClock += dt;
        if (!animating) {
            figure->frame = 0;
        } else if (!still && figure->frameCount >= 2 && figure->frameClock >= 0.12) {
            figure->frameClock = 0;
            figure->frame = (figure->frame + 1) % figure->frameCount;
        }
    }
    if (!still && bumpNeighbours(friends, ringing, result.chimes)) result.moving = true;
    return result;
}

namespace {

Point bodyCentre(const HangFigure& figure) {
    return {figure.rope.position.x, figure.rope.position.y - figure.bodyHeight() / 2};
}

// Moves the rope's end by a push, no farther from the anchor than its reach; a taut rope is put
// back at its length and loses its radial speed.
void shove(Dangle& rope, Vector by) {
    rope.position += by;
    const Vector out = rope.position - rope.anchor;
    const double reach = rope.maxStretch * rope.restLength;
    if (out.length() > reach && out.length() > 0) rope.position = rope.anchor + out / out.length() * reach;
    if (rope.taut) {
        const Vector now = rope.position - rope.anchor;
        const Vector u = now / std::max(now.length(), 0.001);
        rope.position = rope.anchor + u * desktop::distance(rope.equilibrium(), rope.anchor);
        rope.velocity -= u * rope.velocity.dot(u);
    }
}

}  // namespace

bool bumpNeighbours(std::vector<HangFigure*>& friends, bool ringing, std::vector<int>& chimes) {
    bool collided = false;
    for (std::size_t i = 0; i < friends.size(); ++i) {
        for (std::size_t j = i + 1; j < friends.size(); ++j) {
            HangFigure& a = *friends[i];
            HangFigure& b = *friends[j];
            if (a.display != b.display || a.rope.held || b.rope.held) continue;
            const double ra = std::min(a.size.width, a.size.height) / 2;
            const double rb = std::min(b.size.width, b.size.height) / 2;
            const Vector between = bodyCentre(b) - bodyCentre(a);
            const double d = between.length();
            if (!(d < ra + rb && d > 0.001)) continue;
            // Slow pairs are left overlapping, so neighbours hung closer than their radii can
            // still come to rest.
            if (!(a.rope.velocity.length() + b.rope.velocity.length() > 30)) continue;
            const Vector n = between / d;
            const double overlap = (ra + rb - d) / 2;
            const double va = a.rope.velocity.dot(n), vb = b.rope.velocity.dot(n);
            if (va - vb > 0) {
                // The normal n points from a to b, so a positive va - vb means they are closing.
                // Each takes half the other's normal speed: 400 and -300 become -150 and 200, and
                // the approach of 700 is hard enough to chime.
                a.rope.velocity += n * (vb / 2 - va);
                b.rope.velocity += n * (va / 2 - vb);
                collided = true;
                if (va - vb > 600 && ringing) chimes.push_back(a.slot + b.slot);
            }
            // Each side takes half the overlap: radii of 40 and 40 at a distance of 60 move both
            // by 10, within what their ropes allow.
            shove(a.rope, n * -overlap);
            shove(b.rope, n * overlap);
        }
    }
    return collided;
}

}  // namespace kettlemoor
