#pragma once

#include <cstdint>

namespace kettlemoor {

// The walking move of the throwing game: walking up to a friend's seat to scare it or kiss it.
enum class ThrowMove : std::uint8_t { scare, kiss };

}  // namespace kettlemoor
