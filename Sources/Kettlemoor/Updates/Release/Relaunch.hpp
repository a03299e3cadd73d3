#pragma once

#include <filesystem>

namespace kettlemoor {

// Starts a small shell in its own session that waits until this process has ended and then
// starts executable with RelaunchArguments::get(). The pid, the path and the arguments are
// arguments of a fixed script, never part of its text. False when the shell could not be started.
bool relaunchAfterExit(const std::filesystem::path& executable);

}  // namespace kettlemoor
