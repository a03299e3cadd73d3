#pragma once

#include <filesystem>

namespace kettlemoor::CharacterFolders {

// Where the user's own characters and packs are kept: "Characters" and "Packs" in the program's
// data folder, which in a test run is the suite's own, so a test run neither adds to the user's
// characters nor changes them.

// Both throw platform::files::FileError when the data folder cannot be made.
std::filesystem::path characters();
std::filesystem::path packs();

}  // namespace kettlemoor::CharacterFolders
