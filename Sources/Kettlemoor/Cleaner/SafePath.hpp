#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// File reads that never follow a symbolic link. Every size the cleaner shows comes from here.
struct SafePath {
    // The path with its parent folder resolved, when that folder lies inside the real root; the
    // last component is kept as it is, so a link stays a link. Nothing for ".", "..", an empty
    // name or a parent outside the root.
    static std::optional<std::string> resolve(const std::string& path, const std::string& root);
    // Visits the path and, when it is a real directory, everything below it, depth first, with
    // each entry's no-follow status. A link to a directory is visited once and never entered.
    static void walk(const std::string& path, const std::function<void(const std::string&, const struct stat&)>& visit);

    // Space taken on disk: 512-byte blocks, never the logical length.
    static std::uint64_t allocated(const struct stat& status);
    // allocated() summed over walk().
    static std::uint64_t size(const std::string& path);

    static std::optional<struct stat> status(const std::string& path);  // no-follow
    static bool isDirectory(const std::string& path);                   // a real one, not a link to one
    // Entry names without "." and "..", in the order the file system gives; empty when unreadable.
    static std::vector<std::string> entries(const std::string& folder);
    static std::vector<std::string> sortedEntries(const std::string& folder);
    // The real path with every link resolved, or nothing.
    static std::optional<std::string> real(const std::string& path);
};

}  // namespace kettlemoor
