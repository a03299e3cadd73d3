#pragma once

#include <cstdint>
#include <vector>

namespace kettlemoor::FocusChime {

// The goal chime as a WAV file: one short, bright glass ping.
std::vector<std::uint8_t> sound();
// Plays it once on the desktop's sound server; silently nothing without one.
void play();

}  // namespace kettlemoor::FocusChime
