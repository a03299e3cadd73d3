#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "Platform/Settings/MemorySettingsStore.hpp"

namespace platform {

// A suite name that cannot be opened. what() is the Korean message for the user.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A settings domain kept in one binary property list, "<name>.plist", in the configuration folder
// (files::configFolder(): $XDG_CONFIG_HOME/Kettlemoor, or a test run's suite folder). Reads and writes work on memory; a change is
// written to the file shortly afterwards by one writer thread for all stores, which folds a burst
// of changes into one atomic replacement of the file. An empty domain has no file.
//
// One store exists per file at a time: opening a suite that is open already gives the same object.
// A file that is a symbolic link stays one: the domain is read from where the link leads and
// written there, atomically, through a temporary file in that folder; an empty domain then leaves
// an empty list rather than removing the file. A file that is not a readable property list with
// a dictionary at its root, or is larger than maxFileBytes, is renamed to "<name>.plist.unreadable"
// (or a numbered variant, never replacing an earlier one) and the domain starts empty. When the
// configuration folder cannot be made, or the file exists but cannot be read or be set aside, the
// domain keeps its changes in memory only and never touches the file. trouble() tells which of
// these was found when the store was opened, and also a folder that cannot be written.
//
// Locks: the memory store's own lock guards the contents; writeMutex_ serialises the writes of one
// file; the writer's lock guards its queue; the registry's lock guards the open stores.
class FileSettingsStore final : public MemorySettingsStore, public std::enable_shared_from_this<FileSettingsStore> {
    struct Key {};

public:
    // The name of the user's own domain; no suite may take it.
    static constexpr std::string_view userDomain = "Kettlemoor";

    // The largest file read, and written: a bigger one is set aside unread; a domain that would
    // need one is not written, and the file keeps what it held.
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    static std::shared_ptr<FileSettingsStore> openUserDomain();
    // A named suite, such as "qa.kettlemoor.snapshot". The name comes from the command line, so it
    // may not change the path: an empty name, a '/', "..", a leading '.', NUL or another control
    // character, more than 200 bytes or the user's domain name throw SettingsError.
    static std::shared_ptr<FileSettingsStore> openSuite(std::string_view name);
    // Throws the SettingsError openSuite would for a name no suite may take, and opens nothing.
    static void checkSuiteName(std::string_view name);

    // What opening found.
    struct Loaded {
        std::filesystem::path file;  // where the contents live: the path, or where its links lead
        SettingsValue::Dictionary contents;
        bool persistent = true;
        std::optional<SettingsTrouble> trouble;
    };

    FileSettingsStore(Key, std::filesystem::path path, Loaded loaded);
    // Writes what is not yet on disk.
    ~FileSettingsStore() override;

    // Writes the domain now and waits; true when the file holds the current contents.
    bool flush() override;
    // Flushes every open file store; called on quit and after a termination signal.
    static void flushAll();

    std::optional<SettingsTrouble> trouble() const override { return trouble_; }

    // The file's size with these contents, beside maxFileBytes; none for a domain kept in memory.
    std::optional<Room> room(const SettingsValue::Dictionary& contents) const override;

    // Raised when a write of any store fails after its last one worked (so once for each run of
    // failures), on the thread that wrote, with the file that could not be written (notKept, or
    // tooBig for contents larger than maxFileBytes). A store whose opening found its folder
    // unwritable is failing from the start: that trouble() stands for its first run.
    static Signal<const SettingsTrouble&>& saveFailed();
    // Raised when a write of any store works after a run of failures, on the thread that wrote,
    // with the trouble that run was known by: what saveFailed raised, or the opening's trouble().
    static Signal<const SettingsTrouble&>& savedAgain();

    // Removes what writes of this domain cut short left beside its file in the configuration
    // folder: its temporary files (".<name>.plist.XXXXXX", regular files only) that no write
    // holds locked, as every write does until its file is in place. Answers how many went.
    std::size_t removeLeftovers() const;

    // The file's place in the configuration folder, a link or not; empty when the folder cannot
    // be made.
    const std::filesystem::path& path() const { return path_; }

private:
    class Writer;
    static std::shared_ptr<FileSettingsStore> open(std::string_view name);
    static Loaded load(const std::filesystem::path& path);
    void didChange() override;
    void write(const SettingsValue::Dictionary& contents) const;

    const std::filesystem::path path_;
    const std::filesystem::path file_;
    const bool persistent_;
    const std::optional<SettingsTrouble> trouble_;
    std::atomic<bool> queued_{false};
    std::mutex writeMutex_;  // guards writtenGeneration_ and failing_, and the file itself
    std::uint64_t writtenGeneration_ = 0;
    std::optional<SettingsTrouble> failing_;  // the run of failed writes going on, if one is
};

}  // namespace platform
