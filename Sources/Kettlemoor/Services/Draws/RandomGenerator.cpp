/*
 * Scales random words to a range by a 128-bit multiplication.
 */
#include "Kettlemoor/Services/Draws/RandomGenerator.hpp"

namespace kettlemoor {

std::uint64_t RandomGenerator::below(std::uint64_t bound) {
    __extension__ using Wide = unsigned __int128;
    if (bound == 0) return 0;
    Wide product = Wide(next()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // 0 - bound wraps to 2^64 - bound, so this is 2^64 mod bound: 6 for a bound of 10. It is
        // below bound, so low >= bound needs no division.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = Wide(next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

}  // namespace kettlemoor
