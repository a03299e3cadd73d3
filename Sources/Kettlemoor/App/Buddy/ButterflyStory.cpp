/*
 * Turns the seconds since the scene began into a phase and a position for the butterfly, keeping
 * nothing between calls. One table of phase lengths drives both the phase lookup and the time
 * within a phase, and each leg of the flight starts where the one before it ended.
 */
#include "Kettlemoor/App/Buddy/ButterflyStory.hpp"

#include <array>
#include <cmath>

namespace kettlemoor {

namespace {

struct Span {
    ButterflyStory::Phase phase;
    double seconds;
};
// Listed in playing order, since both loops walk it from the front. butterfly() repeats the
// lengths 2.5, 2 and 1.5 as divisors, so the two must change together.
constexpr std::array spans{Span{ButterflyStory::Phase::arrive, 2.5}, Span{ButterflyStory::Phase::glide, 2.0},
                           Span{ButterflyStory::Phase::hover, 0.45}, Span{ButterflyStory::Phase::flyOff, 1.5},
                           Span{ButterflyStory::Phase::away, 2.5}};

// t measured from the start of a phase, found by subtracting the earlier phases' lengths one
// after another, so every boundary lies exactly where phase() puts it.
double sincePhaseStart(double t, ButterflyStory::Phase phase) {
    for (const auto& span : spans) {
        if (span.phase == phase) break;
        t -= span.seconds;
    }
    return t;
}

}  // namespace

ButterflyStory::Phase ButterflyStory::phase(double t) {
    // At t = 4.6, arrive leaves 2.1 and glide leaves 0.1, which is under 0.45: hover.
    for (const auto& span : spans) {
        if (t < span.seconds) return span.phase;
        t -= span.seconds;
    }
    return Phase::ended;
}

std::optional<desktop::Point> ButterflyStory::butterfly(double t) const {
    const double dir = spot.x >= from.x ? 1 : -1;
    const desktop::Point far{spot.x + 140 * dir, spot.y + 10};
    // Driven by the whole scene's time, so the sway does not jump at a phase change.
    const double bob = 5 * std::sin(9 * t);
    switch (phase(t)) {
        case Phase::arrive: {
            const double u = t / 2.5;
            const double s = u * u * (3 - 2 * u);
            const desktop::Point p = from + (spot - from) * s;
            return desktop::Point{p.x, p.y + bob};
        }
        case Phase::glide: {
            const double v = sincePhaseStart(t, Phase::glide) / 2;
            return desktop::Point{spot.x + (far.x - spot.x) * v, spot.y + 10 * v + bob};
        }
        case Phase::hover: return desktop::Point{far.x, far.y + bob};
        case Phase::flyOff: {
            const double k = sincePhaseStart(t, Phase::flyOff) / 1.5;
            return desktop::Point{far.x + 80 * dir * k, far.y + 220 * k + bob};
        }
        case Phase::away:
        case Phase::ended: break;
    }
    return std::nullopt;
}

}  // namespace kettlemoor
