#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kettlemoor::CharacterFolders {

// Where the user's own characters and packs are kept: "Characters" and "Packs" in the data
// folder. A test run over a settings suite keeps its own in that suite's folder of the data
// folder ("Suites/<suite>"), which the user's program never reads, so a test run neither adds
// to the user's characters nor changes them.

// From now on the folders are the suite's (the user's own for none). Called before any store of
// characters is made, with a suite name the settings accepted (no "/" or "..", no leading ".").
void useSuite(std::optional<std::string> suite);

// Both throw platform::files::FileError when the data folder cannot be made.
std::filesystem::path characters();
std::filesystem::path packs();

}  // namespace kettlemoor::CharacterFolders
