#pragma once

#include <memory>
#include <vector>

#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class FriendRoom;

// Where the friend room stands: the screen, the edge, the length, and the switch for hanging on
// other programs' windows. The pickers and the switch write their settings; the screen menu
// writes the room's remembered screen. The room takes the new values at its next layout.
class RoomPlaceSettings {
public:
    // Over the screens attached now, the program's room and settings.
    RoomPlaceSettings();
    // Over a given list of screens (the screenshot scenes pass fixed ones).
    explicit RoomPlaceSettings(std::vector<ScreenSignature> screens);
    RoomPlaceSettings(FriendRoom& room, std::shared_ptr<platform::SettingsStore> store,
                      std::vector<ScreenSignature> screens);

    viewkit::View body() const;

    // The screen menu's entry: -1 for the main screen, else an index of screens().
    int screen() const { return screen_; }
    void chooseScreen(int index) const;
    const std::vector<ScreenSignature>& screens() const { return screens_; }

    // After any choice; hosts rebuild on it.
    mutable platform::Signal<> changed;

private:
    FriendRoom& room_;
    std::shared_ptr<platform::SettingsStore> store_;
    std::vector<ScreenSignature> screens_;
    mutable int screen_;
};

}  // namespace kettlemoor
