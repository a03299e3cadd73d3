#pragma once

#include <cstdint>

namespace kettlemoor {

// A source of random 64-bit words. Draws that must be reproducible take one as an argument, so a
// test or a shared seed decides what comes out.
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    virtual std::uint64_t next() = 0;

    // A uniform number below bound (which must be above 0), without modulo bias: the high word of
    // next() x bound, drawing again while the low word falls in the biased band.
    std::uint64_t below(std::uint64_t bound);
};

}  // namespace kettlemoor
