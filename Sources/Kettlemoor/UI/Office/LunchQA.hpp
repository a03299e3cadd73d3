#pragma once

#include <filesystem>

namespace kettlemoor::LunchQA {

// Writes the lever before a pull and after one, each in the light and the dark appearance, into
// the folder: a fresh picker over AppDefaults::store() (the screenshot suite), given two menus of
// the user's own and pulled once with SplitMix64 from state 7. Throws the first failure of a
// snapshot; pictures written before it stay.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::LunchQA
