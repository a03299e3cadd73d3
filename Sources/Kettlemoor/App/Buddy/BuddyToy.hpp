#pragma once

#include <cstdint>
#include <string>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The kinds of desktop toys a desktop character can visit.
enum class ToyKind : std::uint8_t { trampoline, ball, cushion, slide, cloud };

// One toy chosen for a visit: its id (a UUID text), kind and screen frame.
struct ToyPick {
    std::string id;
    ToyKind kind = ToyKind::ball;
    desktop::Rect frame;
    friend bool operator==(const ToyPick&, const ToyPick&) = default;
};

}  // namespace kettlemoor
