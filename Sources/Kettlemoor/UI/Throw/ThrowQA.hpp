#pragma once

#include <filesystem>

namespace kettlemoor::ThrowQA {

// The throwing game's pictures, each in light then dark, as throw-<screen>-<light|dark>.png: every
// throwable with its name and a few turns of its flight (items), the stars of a knock-out, the
// bonk and the hearts at moments of their course (stun), and the settings block with the game on
// (settings). The first picture that cannot be written ends the run with its error.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::ThrowQA
