#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/DesktopHide.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// What the hot-key actions reach in the rest of the program: the desktop-friend switches, the
// friend room, the remote meet, the friends online and the collected talk. The features install
// their part when they start; until then an action finds nothing there and does what it can.
struct HotkeyTargets {
    // The seven desktop-friend switches, in the order of the desktop settings page.
    std::function<std::vector<DesktopHide::Switch>()> desktopSwitches = [] { return std::vector<DesktopHide::Switch>{}; };
    // The settings store of the social hub, which keeps the friend room's "social.room" switch
    // and its edge.
    std::function<std::shared_ptr<platform::SettingsStore>()> socialStore;
    // Forgets every seat's place along the edge, then lays the room out again.
    std::function<void()> clearSeatPositions = [] {};
    std::function<void()> layoutRoom = [] {};
    // The remote meet is on and has a room code.
    std::function<bool()> meetHasRoom = [] { return false; };
    std::function<void()> askMeetLine = [] {};
    // The paired friends in list order, and whether one has a live link.
    std::function<std::vector<std::string>()> friendIDs = [] { return std::vector<std::string>{}; };
    std::function<bool(const std::string&)> isOnline = [](const std::string&) { return false; };
    std::function<void(const std::string&)> openFriendWindow = [](const std::string&) {};
    std::function<void()> openRecentLog = [] {};
    // Where a speech bubble should point (global points, y up), when anything is showing.
    std::function<std::optional<desktop::Point>()> speaker = [] { return std::nullopt; };

    // The program's targets, which the features fill in as they start.
    static HotkeyTargets& shared();
};

}  // namespace kettlemoor
