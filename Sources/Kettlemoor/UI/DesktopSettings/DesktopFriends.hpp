#pragma once

#include <functional>
#include <string>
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

// Turning the clones on while none was added yet tells `tell` where clones are added.
std::vector<DesktopToggle> toggles(const Stores& stores, std::function<void(const std::string&)> tell = {});
// Over the shared stores, reached each time a switch is read or set; the clones' hint is said by
// the character.
std::vector<DesktopToggle> toggles();
// "복제 친구는 아직 없어요. …'하나 더'를 누르면 생겨요."
std::string noClonesHint();
// The same switches for the hide hot key, named by their untranslated titles.
std::vector<DesktopHide::Switch> hideSwitches();

}  // namespace DesktopFriends
}  // namespace kettlemoor
