#pragma once

#include <array>
#include <vector>

namespace kettlemoor::SingingBowl {

// One strike of a singing bowl, synthesised: five decaying sine partials, mono, at 44.1 kHz.
inline constexpr int sampleRate = 44'100;

struct Partial {
    double ratio;  // to the fundamental
    double amp;
    double decay;  // per second
};
inline constexpr std::array<Partial, 5> partials{{
    {1.0, 1.0, 0.55}, {1.005, 0.7, 0.6}, {2.71, 0.4, 0.95}, {5.17, 0.16, 1.7}, {8.6, 0.06, 2.6},
}};

// The strike's samples, 44,100 a second for `seconds` (truncated; empty below one sample): the
// partials normalised by their summed amplitude, faded in over 40 ms and out over the last
// 300 ms, at 0.8 of full scale.
std::vector<float> samples(double freq, double seconds);

}  // namespace kettlemoor::SingingBowl
