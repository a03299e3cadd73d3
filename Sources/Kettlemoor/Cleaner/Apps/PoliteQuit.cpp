/*
 * Asks an application to quit by way of its windows. ask() checks that the application is still
 * the one meant, finds its windows by process id and has the window manager request their closing;
 * it returns the leader's pid and start time, which the caller then passes to gone() to learn
 * whether the application has ended.
 */
#include "Kettlemoor/Cleaner/Apps/PoliteQuit.hpp"

#include <algorithm>
#include <cstdlib>

#include "Desktop/X11.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"

namespace kettlemoor {

std::vector<std::uint32_t> PoliteQuit::windowsOf(const std::vector<std::int32_t>& pids) {
    std::vector<std::uint32_t> theirs;
    xcb_ewmh_connection_t* hints = desktop::x11::ewmh();
    if (!hints) return theirs;
    xcb_ewmh_get_windows_reply_t clients;
    if (!xcb_ewmh_get_client_list_reply(hints, xcb_ewmh_get_client_list(hints, 0), &clients, nullptr)) return theirs;
    // Copied out first, because the wipe below frees the memory the reply points to.
    const std::vector<xcb_window_t> windows(clients.windows, clients.windows + clients.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&clients);
    for (const xcb_window_t window : windows) {
        std::uint32_t pid = 0;
        // A window that does not state its process cannot be matched and is left out.
        if (!xcb_ewmh_get_wm_pid_reply(hints, xcb_ewmh_get_wm_pid(hints, window), &pid, nullptr)) continue;
        if (std::find(pids.begin(), pids.end(), static_cast<std::int32_t>(pid)) != pids.end()) theirs.push_back(window);
    }
    return theirs;
}

int PoliteQuit::closeWindows(const std::vector<std::int32_t>& pids) {
    const auto windows = windowsOf(pids);
    xcb_ewmh_connection_t* hints = desktop::x11::ewmh();
    if (windows.empty() || !hints) return 0;
    for (const auto window : windows) {
        xcb_ewmh_request_close_window(hints, 0, window, XCB_CURRENT_TIME, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    }
    // xcb buffers requests; without the flush they might not reach the server until some later
    // call.
    xcb_flush(hints->connection);
    return static_cast<int>(windows.size());
}

std::optional<ProcKey> PoliteQuit::ask(const CleanerApp& app, const std::vector<std::string>& dataDirs) {
    const auto groups = RunningApps::list(dataDirs);
    // Both pid and ID must match: the pid may have been reused since `app` was measured.
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const RunningApps::Group& g) {
        return g.leader == app.pid && g.id == app.bundleID;
    });
    if (group == groups.end()) return std::nullopt;
    // The start time is read before the windows are asked to close, while the leader is still
    // there to be read.
    const auto leader = RunawayTracker::row(app.pid);
    if (!leader || closeWindows(group->pids) == 0) return std::nullopt;
    return ProcKey{app.pid, leader->start};
}

// The pid alone is not enough: a new process may have taken it, but that one has another start
// time.
bool PoliteQuit::gone(const ProcKey& leader) {
    const auto row = RunawayTracker::row(leader.pid);
    return !row || row->start != leader.start;
}

}  // namespace kettlemoor
