#pragma once

#include <vector>

#include "Kettlemoor/App/FriendMenu.hpp"

namespace kettlemoor {

class CloneStore;
class HangingStore;
class MeadowStore;
class MotionStore;
class RugStore;
class WeatherWindow;

// The switches of the desktop friends, in menu order, each over its feature's store. Only the
// friends this program has are listed: the cursor buddy, the hanging friends, the weather window,
// the meadow, the rug and the clones (the folder friends join when they are built).
namespace DesktopFriends {

struct Stores {
    MotionStore& motion;
    HangingStore& hanging;
    WeatherWindow& weather;
    MeadowStore& meadow;
    RugStore& rug;
    CloneStore& clones;
};

std::vector<DesktopToggle> toggles(const Stores& stores);
// Over the shared stores, reached each time a switch is read or set.
std::vector<DesktopToggle> toggles();

}  // namespace DesktopFriends
}  // namespace kettlemoor
