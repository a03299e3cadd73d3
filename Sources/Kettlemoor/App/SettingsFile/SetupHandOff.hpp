#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// A settings file opened from the file manager, or a link of the program's own scheme, starts a
// second process; that process hands the file and the links to the program already running and
// ends, so the import runs where the settings live and the link reaches the running features.
namespace SetupHandOff {

// The local socket of the running program: "kettlemoor-open" in $XDG_RUNTIME_DIR, the user's own
// private folder; none without one, and then nothing is handed over.
std::optional<std::string> socketPath();

// In a starting process: passes the first settings file among the arguments (paths or file
// URLs) and every program link to the running program. True when the running program took
// them; the process then exits.
bool handToRunningInstance(const std::vector<std::string>& arguments);

// In the running program (main thread, with the event loop): calls open with the files and links
// each later start hands over. Nothing happens when the socket cannot be taken.
void listen(std::function<void(const std::vector<std::string>&)> open);
void stopListening();

}  // namespace SetupHandOff
}  // namespace kettlemoor
