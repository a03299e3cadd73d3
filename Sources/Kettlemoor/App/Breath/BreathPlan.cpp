/*
 * Computes the breathing rhythm from the elapsed seconds alone, keeping no state between calls.
 */
#include "Kettlemoor/App/Breath/BreathPlan.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kettlemoor::BreathPlan {
namespace {

constexpr double kBreath = 8;
constexpr double kHalf = 4;

// The seconds into the current breath, 0 to below 8.
double intoBreath(double t) { return t < 0 ? 0 : std::fmod(t, kBreath); }

// Half a cosine wave, level at both ends: u = 0 gives 0, 2 gives 0.5 and 4 gives 1.
double ease(double u) { return (1 - std::cos(u * std::numbers::pi / kHalf)) / 2; }

}  // namespace

int count(double t) {
    if (t >= length) return 0;
    double u = intoBreath(t);
    if (u >= kHalf) u -= kHalf;
    // At t = 5.5, u is 1.5 and the ceiling of 2.5 shows 3.
    return std::max(1, static_cast<int>(std::ceil(kHalf - u)));
}

double level(double t) {
    if (t >= length) return 0;
    const double u = intoBreath(t);
    return u < kHalf ? ease(u) : 1 - ease(u - kHalf);
}

bool breathingIn(double t) { return t < length && intoBreath(t) < kHalf; }

}  // namespace kettlemoor::BreathPlan
