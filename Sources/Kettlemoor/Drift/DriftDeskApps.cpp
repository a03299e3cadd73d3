#include "Kettlemoor/Drift/DriftDeskApps.hpp"

#include <algorithm>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"

namespace kettlemoor {

std::vector<DriftDeskApp> driftDeskApps(const std::vector<RunningApps::Group>& groups,
                                        const std::vector<desktop::ListedWindow>& windows,
                                        const std::function<std::optional<std::string>(std::uint32_t)>& classOf,
                                        const std::function<std::string(const std::string&)>& nameOf,
                                        std::int32_t ownPid) {
    std::vector<DriftDeskApp> apps;
    const auto held = [&apps](std::int32_t pid) {
        return std::any_of(apps.begin(), apps.end(), [pid](const DriftDeskApp& seen) {
            return std::find(seen.pids.begin(), seen.pids.end(), pid) != seen.pids.end();
        });
    };
    for (const auto& group : groups) {
        apps.push_back({{AppNames::tableId(group.id), group.name.empty() ? group.id : group.name, group.leader}, group.pids});
    }
    for (const auto& window : windows) {
        if (!window.pid || *window.pid <= 0 || *window.pid == ownPid || held(*window.pid)) continue;
        const auto cls = classOf(window.id);
        if (!cls || cls->empty()) continue;
        const std::string id = AppNames::tableId(*cls);
        const auto same = std::find_if(apps.begin(), apps.end(), [&id](const DriftDeskApp& seen) { return seen.app.id == id; });
        if (same != apps.end()) {
            same->pids.push_back(*window.pid);
        } else {
            apps.push_back({{id, nameOf(*cls), *window.pid, window.id}, {*window.pid}});
        }
    }
    return apps;
}

}  // namespace kettlemoor
