/*
 * Carries out a hot-key action on the targets, stores and speech bubbles it is given. The short
 * form of run fills in the shared objects and passes on to the long one, which branches on the
 * action. Quiet mode is kept in the defaults store, but the friend room's switch and edge go
 * through socialStore, which may be a different store. Most branches change the state first and
 * then confirm it through say.
 */
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr std::string_view kQuietKey = "quiet.mode";
constexpr std::string_view kRoomKey = "social.room";
constexpr std::string_view kRoomEdgeKey = "social.room.edge";

// Every confirmation goes through here, so all of them share the same three seconds, flags and
// anchor.
void say(SpeechBubbleCenter& bubbles, HotkeyTargets& targets, const std::string& text) {
    SpeechOptions options;
    options.repeats = true;
    options.seconds = 3;
    options.asked = true;
    options.anchor = targets.speaker;
    bubbles.say(text, SpeechSource::system, options);
}

// Falls back to the program's own store both when the targets have no such function and when the
// function returns null, so callers can use the result without a check.
std::shared_ptr<platform::SettingsStore> socialStore(HotkeyTargets& targets) {
    if (targets.socialStore) {
        if (auto store = targets.socialStore()) return store;
    }
    return AppDefaults::store();
}

// The order matters: layoutRoom runs last, after the new edge is stored and the seat positions
// that belonged to the old edge are cleared.
void moveRoom(HotkeyTargets& targets, std::string_view edge) {
    socialStore(targets)->set(kRoomEdgeKey, edge);
    targets.clearSeatPositions();
    targets.layoutRoom();
}

// True when somebody could be written to.
bool talk(HotkeyTargets& targets) {
    if (targets.meetHasRoom()) {
        targets.askMeetLine();
        return true;
    }
    // A joined meeting wins over friends. Otherwise the first online friend in the order of
    // friendIDs gets the window, and the search stops there.
    for (const auto& id : targets.friendIDs()) {
        if (targets.isOnline(id)) {
            targets.openFriendWindow(id);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace HotkeyRun {

std::vector<DesktopHide::Switch> hideSwitches(HotkeyTargets& targets) {
    auto switches = targets.desktopSwitches();
    auto store = socialStore(targets);
    // Both closures hold the store by shared pointer, so the switch stays usable after this
    // function returns. A room that was never set counts as shown.
    switches.push_back({"room", [store] { return store->boolean(kRoomKey).value_or(true); },
                        [store](bool on) { store->set(kRoomKey, on); }});
    return switches;
}

void run(HotkeyAction action) {
    run(action, HotkeyTargets::shared(), *AppDefaults::store(), SpeechBubbleCenter::shared());
}

void run(HotkeyAction action, HotkeyTargets& targets, platform::SettingsStore& defaults, SpeechBubbleCenter& bubbles) {
    switch (action) {
        case HotkeyAction::friends:
            // The toggle runs while the argument is worked out, so the switches have changed
            // before say is called, and its result picks the line.
            say(bubbles, targets,
                DesktopHide::toggle(defaults, hideSwitches(targets)) ? tessel::L("데스크톱 친구들을 숨겼어요")
                                                                     : tessel::L("데스크톱 친구들이 돌아왔어요"));
            return;
        case HotkeyAction::quiet:
            // An unset value counts as off, so the first press turns quiet mode on. The message
            // below reads the store again and so reports what was really kept.
            defaults.set(kQuietKey, !defaults.boolean(kQuietKey).value_or(false));
            say(bubbles, targets,
                defaults.boolean(kQuietKey).value_or(false)
                    ? tessel::L("쉿 모드를 켰어요. 읽지 않은 메시지는 메뉴에 점으로 남아요")
                    : tessel::L("쉿 모드를 껐어요"));
            return;
        case HotkeyAction::talk:
            if (!talk(targets)) say(bubbles, targets, tessel::L("원격 모임에 들어가 있거나 근처 친구가 접속해 있을 때 쓸 수 있어요"));
            return;
        case HotkeyAction::recent: targets.openRecentLog(); return;
        case HotkeyAction::top:
            moveRoom(targets, "top");
            say(bubbles, targets, tessel::L("친구 상주를 위로 옮겼어요"));
            return;
        case HotkeyAction::bottom:
            moveRoom(targets, "bottom");
            say(bubbles, targets, tessel::L("친구 상주를 아래로 옮겼어요"));
            return;
        case HotkeyAction::left:
            moveRoom(targets, "left");
            say(bubbles, targets, tessel::L("친구 상주를 왼쪽으로 옮겼어요"));
            return;
        case HotkeyAction::right:
            moveRoom(targets, "right");
            say(bubbles, targets, tessel::L("친구 상주를 오른쪽으로 옮겼어요"));
            return;
    }
}

}  // namespace HotkeyRun
}  // namespace kettlemoor
