#pragma once

#include <vector>

#include "Kettlemoor/App/FriendMenu.hpp"

namespace kettlemoor {

class MotionStore;
class RugStore;
class WeatherWindow;

// The switches of the desktop friends, in menu order, each over its feature's store. Only the
// friends this program has are listed: the cursor buddy, the hanging friends (over their shared
// store), the weather window, the rug and the clones (the meadow and folder friends join when
// they are built).
namespace DesktopFriends {

std::vector<DesktopToggle> toggles(MotionStore& motion, RugStore& rug, WeatherWindow& weather);
// Over the shared stores, reached each time a switch is read or set.
std::vector<DesktopToggle> toggles();

}  // namespace DesktopFriends
}  // namespace kettlemoor
