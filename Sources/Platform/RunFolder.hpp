#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "Platform/ChildRuns.hpp"

namespace platform {

// A private folder for one child run (the question to an AI program, its tool server's token)
// in the user's temporary folder: "<prefix><UUID>", in a test run over a settings suite
// "<prefix><suite>.<UUID>". It is removed with everything in it when the value goes, or by an end
// that gives up on the run, and held locked (flock) while it lives, so that the sweep of the
// next start can tell what a killed copy left from a folder a copy still works in: a second copy,
// or one running over other settings.
class RunFolder {
public:
    // Throws filesystem_error when the folder cannot be made.
    RunFolder(std::string_view prefix, const std::filesystem::path& parent = temporaryFolder());
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    const std::filesystem::path& path() const { return path_; }

    // The folders in parent named with one of the prefixes for the suite in use (the user's own
    // for none) that belong to this user and that no copy holds, removed; how many. Whatever else
    // is there, links above all, is left as it is.
    static std::size_t removeLeftovers(const std::filesystem::path& parent, std::span<const std::string_view> prefixes);

    // $TMPDIR, else /tmp.
    static std::filesystem::path temporaryFolder();

private:
    std::filesystem::path path_;
    int lock_ = -1;
    ChildRuns::Entry listed_;
};

}  // namespace platform
