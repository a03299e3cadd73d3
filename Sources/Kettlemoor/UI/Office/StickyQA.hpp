#pragma once

#include <filesystem>
#include <vector>

namespace kettlemoor::StickyQA {

// Writes sample sticky notes into the folder, each scene in the light and then the dark
// appearance as "sticky-<scene>-<light|dark>.png": "short" (a lemon note with a line), "long" (a
// mint note whose text runs past its paper) and "board" (a note of every colour, stepped as new
// notes are placed, the blank one folded). The user's notes are not read. Returns the files in
// the order written; throws the first failure of a snapshot, and pictures written before it stay.
std::vector<std::filesystem::path> render(const std::filesystem::path& folder);

}  // namespace kettlemoor::StickyQA
