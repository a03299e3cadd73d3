#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// File reads and removals that never follow a symbolic link. Every size the cleaner shows and
// every file it deletes go through here.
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
    // The same of an open folder, read from its start; the descriptor stays open.
    static std::vector<std::string> entries(int folder);
    // The real path with every link resolved, or nothing.
    static std::optional<std::string> real(const std::string& path);

    // Removes the entry `name` of the open folder `folder`, a directory with everything below it,
    // descending through descriptors opened without following links; the allocated bytes of the
    // files removed. What cannot be removed stays, and so does its directory.
    static std::uint64_t removeEntry(const std::string& name, int folder);
    // Removes path (a link as a link) when it resolves inside root, opening its folder from the
    // real root down one component at a time without following a link, so that a folder swapped
    // for a link meanwhile stops the removal; the bytes freed, 0 when it was not safe.
    static std::uint64_t remove(const std::string& path, const std::string& root);
    // Opens a real directory below an open one, never through a link; -1 when that fails.
    static int openFolder(int folder, const std::string& name);
};

}  // namespace kettlemoor
