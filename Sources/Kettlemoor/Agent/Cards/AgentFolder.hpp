#pragma once

#include <filesystem>

namespace kettlemoor {

// Makes folder and any missing parents, each new one private to the user (0700). Returns whether
// the folder is there afterwards.
bool makePrivateFolder(const std::filesystem::path& folder);

}  // namespace kettlemoor
