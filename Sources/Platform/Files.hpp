#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "TesselCore/Files/SafeFile.hpp"

// The program's folders and careful file access. Every failure throws FileError.
namespace platform::files {

using FileError = tessel::FileError;

// Where every file of the program's own lives. For the user's own use: the settings in
// $XDG_CONFIG_HOME/Kettlemoor (default ~/.config/Kettlemoor), the rest in $XDG_DATA_HOME/Kettlemoor
// (default ~/.local/share/Kettlemoor). In a test run over a settings suite both are that suite's
// own folder, $XDG_DATA_HOME/Kettlemoor-suites/<suite>, and nothing in the user's own two is
// opened. Each is made with mode 0700 when missing.
std::filesystem::path dataFolder();
std::filesystem::path configFolder();

// From now on the program's folders are the suite's (the user's own for none). Called by the entry
// before any file is opened. A name that is not one plain folder name ("", ".", "..", a '/' or a
// NUL) throws FileError and changes nothing.
void useSuite(std::optional<std::string> suite);
std::optional<std::string> suiteInUse();

// A shipped resource; see tessel::resourcePath.
std::filesystem::path resourcePath(std::string_view relative);

// Replaces the file at path with bytes, or leaves the old file as it was: the bytes go to a
// temporary file in the same folder, which is synced, renamed over path, and the folder synced.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);
// The same for JSON, written compactly.
void writeJSONAtomically(const std::filesystem::path& path, const nlohmann::json& json, mode_t mode = 0600);

// See tessel::readFileNoFollow.
std::string readFileNoFollow(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform::files
