/*
 * Names the mark colours and turns each into its 8-bit red, green and blue values, in a function
 * that can also run at compile time.
 */
#pragma once

#include <cstdint>

namespace kettlemoor {

// The named colours of floating marks, fixed to their light-mode values.
enum class MarkColor : std::uint8_t { pink, orange, purple, teal, indigo, red, yellow, blue };

struct RGB8 {
    std::uint8_t r, g, b;
    friend bool operator==(const RGB8&, const RGB8&) = default;
};

constexpr RGB8 rgb(MarkColor color) {
    switch (color) {
        case MarkColor::pink: return {255, 45, 85};
        case MarkColor::orange: return {255, 149, 0};
        case MarkColor::purple: return {175, 82, 222};
        case MarkColor::teal: return {48, 176, 199};
        case MarkColor::indigo: return {88, 86, 214};
        case MarkColor::red: return {255, 59, 48};
        case MarkColor::yellow: return {255, 204, 0};
        case MarkColor::blue: return {0, 122, 255};
    }
    // Reached only by a value outside the enumerators, such as one cast from a number, which comes
    // out black.
    return {0, 0, 0};
}

}  // namespace kettlemoor
