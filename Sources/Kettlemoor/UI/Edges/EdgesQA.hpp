#pragma once

#include <filesystem>

// Staged pictures of the friend room from sample friends: where the seats stand in the band
// along a screen edge, how friends sit on and hang from a window, the chairs they sit on, and
// the room's placement settings. No friend link is used.
namespace kettlemoor::EdgesQA {

// Writes, for the light and then the dark appearance, place-bottom-full, place-top-half,
// place-right-third, hang, chairs and settings ("-light.png", "-dark.png") into the folder.
// Throws the first failure of a snapshot; the pictures written before it stay.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::EdgesQA
