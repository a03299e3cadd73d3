#pragma once

#include <filesystem>

namespace kettlemoor::HotkeysQA {

// Writes the hot-key card, switched off and switched on (one row refused, one recording), in the
// light and the dark appearance into the folder. Nothing is registered with the desktop. Throws
// the first failure of a snapshot; pictures written before it stay.
void renderHotkeys(const std::filesystem::path& folder);

}  // namespace kettlemoor::HotkeysQA
