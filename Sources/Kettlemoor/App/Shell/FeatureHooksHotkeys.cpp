#include "Kettlemoor/App/Shell/FeatureHooks.hpp"

#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/App/Shell/RecentLog.hpp"
#include "Kettlemoor/App/SocialMenu/MeetMenu.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"
#include "Kettlemoor/UI/Photo/FriendWindow.hpp"

namespace kettlemoor::FeatureHooks {

void installHotkeys() {
    auto& targets = HotkeyTargets::shared();
    targets.desktopSwitches = DesktopFriends::hideSwitches;
    // The hub lives as long as the program: its store needs no owner of its own here.
    targets.socialStore = [] {
        return std::shared_ptr<platform::SettingsStore>(std::shared_ptr<void>(), &SocialBus::shared().defaults());
    };
    targets.clearSeatPositions = [] {
        for (const auto& seat : FriendRoom::shared().seats) seat->x.reset();
    };
    targets.layoutRoom = [] { FriendRoom::shared().layout(); };
    targets.meetHasRoom = [] { return RemoteMeet::shared().hasRoom(); };
    targets.askMeetLine = [] { MeetMenu::askLine(RemoteMeet::shared()); };
    targets.friendIDs = [] {
        std::vector<std::string> ids;
        for (const auto& buddy : SocialBus::shared().friends.get()) ids.push_back(buddy.id);
        return ids;
    };
    targets.isOnline = [](const std::string& id) { return SocialBus::shared().online.get().contains(id); };
    targets.openFriendWindow = FriendWindow::open;
    targets.openRecentLog = RecentLog::open;
    targets.speaker = []() -> std::optional<desktop::Point> {
        const SpeechAnchor anchor = friendSpeaker();
        return anchor ? anchor() : std::nullopt;
    };
    // With "hotkeys.on" stored, making the hot keys registers them.
    Hotkeys::shared();
}

}  // namespace kettlemoor::FeatureHooks
