#pragma once

#include <array>
#include <cstddef>

// The limits of the photos friends send each other.
namespace kettlemoor::PhotoRules {

// JPEG qualities, tried in this order at each side.
inline constexpr std::array<double, 4> qualities = {0.85, 0.72, 0.6, 0.48};

inline constexpr std::size_t inputBytes = 20'971'520;
inline constexpr int inputSide = 20'000;
inline constexpr long long inputPixels = 80'000'000;

inline constexpr int fullSide = 2048;
inline constexpr std::size_t fullBytes = 2'097'152;
inline constexpr int thumbSide = 320;
inline constexpr std::size_t thumbBytes = 131'072;

inline constexpr int smallestSide = 32;
// A received JPEG may be this much longer than the side it was made for.
inline constexpr int receivedSlack = 2;

}  // namespace kettlemoor::PhotoRules
