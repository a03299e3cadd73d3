#pragma once

#include <filesystem>

namespace kettlemoor::HotkeysQA {

// Writes, for the light and then the dark appearance, the hot-key card switched off and switched
// on (one row refused, one recording), then the collected talk on a sample log and on an empty
// one. Nothing is registered with the desktop and no talk file is read or written. Throws the
// first failure of a snapshot; pictures written before it stay.
void renderHotkeys(const std::filesystem::path& folder);

}  // namespace kettlemoor::HotkeysQA
