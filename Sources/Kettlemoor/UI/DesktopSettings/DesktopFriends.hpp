#pragma once

#include <vector>

#include "Kettlemoor/Services/Kit/DesktopHide.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"

namespace kettlemoor {

class CloneStore;
class FolderStore;
class HangingStore;
class MeadowStore;
class MotionStore;
class RugStore;
class WeatherWindow;

// The seven switches of the desktop friends, in menu order, each over its feature's store: the
// cursor buddy, the hanging friends, the weather window, the meadow, the folder friends, the rug
// and the clones.
namespace DesktopFriends {

struct Stores {
    MotionStore& motion;
    HangingStore& hanging;
    WeatherWindow& weather;
    MeadowStore& meadow;
    FolderStore& folders;
    RugStore& rug;
    CloneStore& clones;
};

std::vector<DesktopToggle> toggles(const Stores& stores);
// Over the shared stores, reached each time a switch is read or set.
std::vector<DesktopToggle> toggles();
// The same switches for the hide hot key, named by their untranslated titles.
std::vector<DesktopHide::Switch> hideSwitches();

}  // namespace DesktopFriends
}  // namespace kettlemoor
