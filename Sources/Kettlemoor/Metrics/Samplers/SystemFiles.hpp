#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads of the kernel's small text files under /proc and /sys. Every reader in Metrics takes the
// root of the file tree ("/" on a running system, a fixture folder in tests) and joins paths to it.
namespace kettlemoor::systemfiles {

// root + "/" + relative, without doubling the slash.
std::string join(std::string_view root, std::string_view relative);

// The whole file, or nothing when it cannot be opened or read. Files in /proc report a size of
// 0, so this reads to the end, up to 4 MiB.
std::optional<std::string> read(const std::string& path);

// The file's first line without surrounding white space.
std::optional<std::string> readLine(const std::string& path);
// The file's content as a decimal integer (surrounding white space allowed).
std::optional<std::int64_t> readInteger(const std::string& path);

bool exists(const std::string& path);
// Names of the folder's entries (not "." or ".."), sorted; empty when it cannot be listed.
std::vector<std::string> list(const std::string& folder);

// Text helpers for the line-based formats of /proc.
std::string_view trim(std::string_view text);
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
// A decimal number with a point, whatever the process's locale; trailing text is ignored.
std::optional<double> parseLeadingDouble(std::string_view text);
// Splits at runs of spaces and tabs, dropping empty pieces.
std::vector<std::string_view> fields(std::string_view line);
// Calls fn for each line (without its line break).
template <class Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace kettlemoor::systemfiles
