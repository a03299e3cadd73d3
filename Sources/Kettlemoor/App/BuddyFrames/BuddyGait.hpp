#pragma once

#include <cstdint>

namespace kettlemoor {

// The animations a desktop character plays, each cut from its sprite frames.
enum class BuddyGait : std::uint8_t { walk, run, sleep, eat, stand, special, dizzy, sulk, study };

}  // namespace kettlemoor
