#pragma once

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

// The local socket of the copy for this display and these settings (the settings folder and, in
// a test run, its suite): "kettlemoor-" and a digest of the three, in $XDG_RUNTIME_DIR, the
// user's own private folder, or without one in "kettlemoor-<uid>" of the temporary folder, made
// 0700. None when that folder is a link, not this user's or open to others; then the start runs
// on its own.
std::optional<std::string> socketPath(std::string_view suite = {});

// In a starting process: hands the start to the copy listening at path: the first settings file
// among the arguments (paths or file URLs) and every program link, or nothing for a plain
// start. True when the running copy took it; the process then ends.
bool handToRunningInstance(const std::string& path, const std::vector<std::string>& arguments);

// In the running copy (main thread, with the event loop): takes the socket at path, replacing one
// nobody answers at, and calls open with what each later start hands over: its files and links,
// none for a plain start. Nothing happens when the socket cannot be taken.
void listen(const std::string& path, std::function<void(const std::vector<std::string>&)> open);
void stopListening();

}  // namespace SetupHandOff
}  // namespace kettlemoor
