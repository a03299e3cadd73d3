#pragma once

#include <cstdint>

#include "Kettlemoor/Services/Draws/RandomGenerator.hpp"

namespace kettlemoor {

// Steele, Lea and Flood's SplitMix64: a 64-bit state advanced by the golden-ratio increment,
// each word a mix of the new state. The same seed gives the same words on every machine.
class SplitMix64 final : public RandomGenerator {
public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}
    std::uint64_t next() override;
    std::uint64_t state() const { return state_; }

    // The k-th word (k from 1) of the stream that starts at seed, without the k - 1 before it.
    static std::uint64_t word(std::uint64_t seed, std::uint64_t k);

private:
    std::uint64_t state_;
};

}  // namespace kettlemoor
