#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"
#include "Kettlemoor/Metrics/Samplers/ProcRow.hpp"

namespace kettlemoor {

// The normal request to quit an application: each of its windows is asked to close, as its close
// button would, so it may still ask to save. Nothing is ever forced and no signal is sent.
struct PoliteQuit {
    // Asks the application when its pid still leads a group of that application's ID and one of its
    // windows can be reached through the window manager; the leader to watch, or nothing when it
    // was not asked (gone, another application now, no window, no X11 session).
    static std::optional<ProcKey> ask(const CleanerApp& app, const std::vector<std::string>& dataDirs);
    // The leader has ended (its pid is gone or names another process).
    static bool gone(const ProcKey& leader);

    // The windows the window manager manages (_NET_CLIENT_LIST) of the processes.
    static std::vector<std::uint32_t> windowsOf(const std::vector<std::int32_t>& pids);
    // Asks the window manager to close each of those windows; how many were asked.
    static int closeWindows(const std::vector<std::int32_t>& pids);
};

}  // namespace kettlemoor
