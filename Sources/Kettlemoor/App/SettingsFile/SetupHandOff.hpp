#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// One copy of the desktop companion runs per user, display and settings. A later start (a plain
// one, a settings file opened from the file manager, a link of the program's own scheme) hands
// itself to the copy already running and ends, so the import runs where the settings live, the
// link reaches the running features and a second pet never starts beside the first.
namespace SetupHandOff {

// Where the copy for this display (its X server's socket) and these settings (the settings folder's
// device and inode, and, in a test run, its suite) is found (SetupHandOffKey); every name is
// "kettlemoor-" and a digest of the three.
struct Place {
    // The start lock (SetupHandOffLock) and the mark the running copy holds while it runs, which
    // also names its socket. They lie in a folder that depends on the user alone: the runtime
    // folder logind makes ("/run/user/<uid>"), else "kettlemoor-<uid>" in /tmp, made 0700. So two
    // starts whose environments name different runtime folders, or none, still meet.
    std::string lock;
    std::string mark;
    // In $XDG_RUNTIME_DIR, the user's own private folder, unless the path is too long for a local
    // socket's address (said on standard error); then, and without one, beside the lock.
    std::string socket;
};
// None when no meeting folder can be had (meetingFolder); then the start runs on its own.
std::optional<Place> place(std::string_view suite = {});

// The folder where the starts of this user meet: userRuntime ("/run/user/<uid>") when it is this
// user's private folder, else "kettlemoor-<uid>" in temporary ("/tmp", not $TMPDIR, which a start
// may name otherwise), made 0700 and used only while it is a folder (not a link) of this user that
// nobody else may enter. Since anyone can make names in /tmp first, a name taken otherwise is said
// on standard error and the starts meet in "kettlemoor-<uid>-XXXXXX" instead, a private folder
// made with mkdtemp, the first by name of those already made; none when even that cannot be made.
std::optional<std::filesystem::path> meetingFolder(const std::filesystem::path& userRuntime,
                                                   const std::filesystem::path& temporary);

// In a starting process that holds the start lock: when a copy runs (it holds the mark), hands it
// the start: the first settings file among the arguments (paths or file URLs) and every program
// link, or nothing for a plain start. Answers the status the process then ends with: 0 when the
// running copy took it, 1 (with the reason on standard error) when it could not be reached; none
// when no copy runs.
std::optional<int> handToRunningInstance(const Place& place, const std::vector<std::string>& arguments);

// In the copy that runs (main thread, with the event loop): takes the mark, then the socket,
// replacing one nobody answers at, writes the socket's path into the mark and calls open with what
// each later start hands over: its files and links, none for a plain start. A socket that cannot
// be taken is said on standard error; the mark still keeps a second copy from running.
void listen(const Place& place, std::function<void(const std::vector<std::string>&)> open);
// Gives up the socket and the mark, so that a copy started now runs (the relaunch after an import).
void stopListening();

}  // namespace SetupHandOff
}  // namespace kettlemoor
