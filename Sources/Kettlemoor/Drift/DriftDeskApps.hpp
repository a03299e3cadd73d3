#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Drift/DriftDesk.hpp"

namespace kettlemoor {

// A running application with the processes that are its.
struct DriftDeskApp {
    DriftApp app;
    std::vector<std::int32_t> pids;
    friend bool operator==(const DriftDeskApp&, const DriftDeskApp&) = default;
};

// The running applications: those a desktop started in a control group of their own, named by
// their desktop entry, then those of the windows on screen whose process no such group holds
// (a desktop that starts no application in a scope of its own, or one started from a terminal),
// named by what nameOf gives for the window's class (driftAppName), front to back. One entry per
// application id: a window's process of an application already listed joins it. The program's
// own process is left out.
std::vector<DriftDeskApp> driftDeskApps(const std::vector<RunningApps::Group>& groups,
                                        const std::vector<desktop::ListedWindow>& windows,
                                        const std::function<std::optional<std::string>(std::uint32_t)>& classOf,
                                        const std::function<std::string(const std::string&)>& nameOf,
                                        std::int32_t ownPid);

}  // namespace kettlemoor
