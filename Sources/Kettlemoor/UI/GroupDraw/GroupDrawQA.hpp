#pragma once

#include <filesystem>

namespace kettlemoor {

class GroupDraw;

// The group draw's panel in fixed states, as PNG files, for checking its look without friends,
// clocks or randomness.
namespace GroupDrawQA {

// Writes the twelve scenes in order into the folder: the empty panel; roulette, ladder and lots
// at 0.55 of their length and landed in light and dark; roulette and ladder with twelve long
// entries. Throws the first failure of a snapshot; files written before it stay.
void render(const std::filesystem::path& folder);
void render(const std::filesystem::path& folder, GroupDraw& draw);

}  // namespace GroupDrawQA

}  // namespace kettlemoor
