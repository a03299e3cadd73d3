#pragma once

#include <filesystem>
#include <string_view>

namespace tessel {

// The folder of the program's shipped resources: $KETTLEMOOR_RESOURCES when set, else
// <program folder>/../share/kettlemoor when that exists (installed), else
// <program folder>/Resources (the build tree links it there).
std::filesystem::path resourceFolder();

// A shipped resource, by its path relative to the resource folder ("en.lproj/Localizable.strings").
// The file need not exist.
std::filesystem::path resourcePath(std::string_view relative);

}  // namespace tessel
