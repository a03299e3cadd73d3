/*
 * Produces the word stream, sequentially or by index, through one shared mixing function.
 */
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"

namespace kettlemoor {
namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ULL;

}  // namespace

std::uint64_t SplitMix64::word(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t z = seed + k * golden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next() {
    // word adds the increment itself, so state_ advances only afterwards; the n-th call returns
    // word(seed, n).
    const std::uint64_t value = word(state_, 1);
    state_ += golden;
    return value;
}

}  // namespace kettlemoor
