#pragma once

#include <cstdint>

namespace kettlemoor {

// A moment worth celebrating, announced to every desktop character.
enum class PoseCard : std::uint8_t { cheer, dance, proud, sleepy, wave };

}  // namespace kettlemoor
