#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Bus/TalkEntry.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The file form of the talk log and the rule of what it keeps.
namespace TalkFile {

// Entries dated from three days before now to a minute after it, at most the newest 300, in
// their order.
std::vector<TalkEntry> trimmed(std::vector<TalkEntry> entries, double now);

// A compact JSON array: dates as seconds since 1 January 2001, ids in upper case.
std::string encoded(const std::vector<TalkEntry>& entries);

struct Decoded {
    std::vector<TalkEntry> entries;
    bool complete = false;  // every item was a readable entry
};
// The readable entries of a file; none when the bytes are not a JSON array.
std::optional<Decoded> decoded(std::string_view bytes);

}  // namespace TalkFile

// Every line of the friend chats and the remote meet, oldest first, with the sending state of
// the user's own meet lines. While "talk.keep3d" is on, every change is also written to a file
// only the user can read; switching it off deletes the file. Main thread only.
class TalkLog {
public:
    static constexpr std::string_view keepKey = "talk.keep3d";
    // Larger than any log of 300 lines; a file past it is not read.
    static constexpr std::size_t maxFileBytes = 4 << 20;

    // With keeping on and a file at url, starts from the file's entries (trimmed). A file that
    // cannot be read as a log is moved aside to url + ".damaged" (numbered from the second copy
    // on) so the next write loses nothing.
    TalkLog(std::shared_ptr<platform::SettingsStore> defaults, const platform::Clock& clock,
            std::optional<std::filesystem::path> url);
    // Over AppDefaults::store() and TalkLog.json in the data folder; made on first use.
    static TalkLog& shared();

    // Setting it directly writes nothing (the screenshot scenes fill it with samples).
    platform::Published<std::vector<TalkEntry>> entries;
    // Announced after the keep switch changed.
    platform::Signal<> keepsChanged;

    const std::optional<std::filesystem::path>& url() const { return url_; }
    const platform::Clock& clock() const { return clock_; }
    platform::SettingsStore& defaults() const { return *defaults_; }

    // Appends, trims and saves.
    void add(TalkEntry entry);
    bool has(std::string_view msgID) const;
    // Sets the state of the newest entry with this message id; saves when that changed it.
    void mark(std::string_view msgID, TalkState state);
    bool keeps() const;
    // On: writes the file at once. Off: deletes it; the entries in memory stay.
    void setKeeps(bool on);

    // A new entry of now with a fresh id.
    TalkEntry entry(std::string thread, std::string name, std::string text, bool mine, bool note) const;

private:
    void load();
    void save();

    std::shared_ptr<platform::SettingsStore> defaults_;
    const platform::Clock& clock_;
    std::optional<std::filesystem::path> url_;
};

}  // namespace kettlemoor
