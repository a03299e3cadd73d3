#pragma once

#include <filesystem>
#include <string>

// The photo messages drawn with sample friends and photos, for looking at without a second
// machine.
namespace kettlemoor::PhotoQA {

// A PNG of width x height pixels: a sky gradient, a sun and two hills, in warm or cool colours.
std::string sample(int width, int height, bool warm);

// Writes, for the light and then the dark appearance, the chat of a friend who takes photos, the
// chat of a friend whose program is too old and the visit's speech bubble, then the photo window
// of the warm photo (dark) and "photo-sizes.txt". Everything it sets up stays in memory. Throws
// the failure text when a sample photo cannot be prepared (before anything is written) or the
// first failure of a snapshot or of the text file.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::PhotoQA
