#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::files {

// Moves what is at from (a file or a folder) to to, or to "<to>-2", "<to>-3" and on when that
// name is taken: an earlier copy kept there is never replaced. Answers where it went; none when
// it could not be moved, and then it stays where it was and errno says why.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& from, const std::filesystem::path& to);

// A file that cannot be read, kept beside itself as "<name><suffix>" (".broken", ".corrupt", ...)
// and numbered from the second copy on, so that the next save does not write over what it held.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string_view suffix);

}  // namespace platform::files
