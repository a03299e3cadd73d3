#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

namespace kettlemoor::PluginCheck {

// --check-plugins [folder]: fetches (or reads) and verifies plugins.json and prints its release
// days on out. 0, or 1 after "실패: " and words naming the file and what is wrong with it.
int runCheck(const std::optional<std::filesystem::path>& folder, std::string_view publicKey, std::ostream& out);

// The same with the maker's key, on standard output.
int runCLI(const std::optional<std::filesystem::path>& folder);

}  // namespace kettlemoor::PluginCheck
