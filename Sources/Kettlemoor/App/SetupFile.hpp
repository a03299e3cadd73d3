#pragma once

#include <atomic>
#include <string_view>

// The settings file that carries a user's setup from one machine to another.
namespace kettlemoor::SetupFile {

// The file's extension, without the dot.
inline constexpr std::string_view ext = "bramblewick";

// Raised by the settings import once it has installed the imported settings in the user's own
// domain, before it offers the relaunch; nothing lowers it. From then on the user's domain drops
// every write, so the running program cannot overwrite the imported settings.
inline std::atomic<bool> replaced{false};

}  // namespace kettlemoor::SetupFile
