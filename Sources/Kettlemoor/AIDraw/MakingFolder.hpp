#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

namespace kettlemoor {

// Where a making writes its files: a staging folder beside the folder the user named, whose files
// commit() moves into that folder, each in one rename, with an end that is asked meanwhile put off
// until the last is in. Until then the named folder is untouched, so whenever the run ends it
// holds what it held before or all that the run leaves. A run told to end (SIGTERM, SIGINT or
// SIGHUP) while it stages removes its staging folder and then ends by that signal; what a run
// killed midway left beside the folder is removed when the next one starts, unless a run still at
// work holds it. The signals are the folder's while it stages: one folder at a time, in a mode that
// handles no ending signal of its own.
class MakingFolder {
public:
    // folder exists. Where no staging folder can be made beside it (its parent cannot be
    // written, or lies on another file system), the making writes into the folder itself.
    explicit MakingFolder(const std::filesystem::path& folder);
    MakingFolder(const MakingFolder&) = delete;
    MakingFolder& operator=(const MakingFolder&) = delete;
    // Without a commit, whatever was written goes with the staging folder.
    ~MakingFolder();

    const std::filesystem::path& path() const { return staging_; }
    // Throws filesystem_error when a file cannot be moved in.
    void commit();

    // The staging folders of earlier runs beside folder that no run holds, removed; how many.
    static std::size_t removeLeftovers(const std::filesystem::path& folder);

private:
    class EndWatch;
    void discard();
    // Removes the staging folder, once; the caller holds mutex_.
    void removeStaging();

    std::filesystem::path target_;
    std::filesystem::path staging_;
    int lock_ = -1;
    std::mutex mutex_;  // a commit and an end told meanwhile take their turns
    std::unique_ptr<EndWatch> endWatch_;
};

}  // namespace kettlemoor
