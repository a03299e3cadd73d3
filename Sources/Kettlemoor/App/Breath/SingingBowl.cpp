/*
 * Synthesises a bowl strike into one buffer, summing the decaying partials for each sample and
 * then shaping the result with two ramps.
 */
#include "Kettlemoor/App/Breath/SingingBowl.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kettlemoor::SingingBowl {

std::vector<float> samples(double freq, double seconds) {
    const double total = double(sampleRate) * seconds;
    // Also refuses NaN and lengths no vector could hold.
    if (!(total >= 1) || total > 1e9) return {};
    const auto n = static_cast<std::size_t>(total);

    double ampSum = 0;
    for (const Partial& p : partials) ampSum += p.amp;

    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / sampleRate;
        double tone = 0;
        for (const Partial& p : partials) {
            // The ratios 1.0 and 1.005 beat against each other: at 196 Hz they lie 0.98 Hz apart,
            // a slow swell about once a second.
            tone += p.amp * std::exp(-p.decay * t) * std::sin(2 * std::numbers::pi * freq * p.ratio * t);
        }
        tone /= ampSum;
        const double attack = std::min(t / 0.04, 1.0);
        // For a 5 s strike the fade starts at 4.7 s.
        const double release = std::clamp((seconds - t) / 0.3, 0.0, 1.0);
        out[i] = static_cast<float>(tone * attack * release * 0.8);
    }
    return out;
}

}  // namespace kettlemoor::SingingBowl
