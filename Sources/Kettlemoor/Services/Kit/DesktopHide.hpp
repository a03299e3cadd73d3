#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor::DesktopHide {

// One switch the hide acts on. The name is the switch's Korean title before translation (or
// "room" for the friend room): the stored list keeps names, so a change of the interface language
// between hiding and bringing back still finds the switches.
struct Switch {
    std::string name;
    std::function<bool()> isOn;
    std::function<void(bool)> set;
};

// Hides every switch that is on and stores their names under "hotkeys.hidden"; when that key is
// present, turns exactly those back on instead and removes it. True when it has just hidden.
bool toggle(platform::SettingsStore& defaults, const std::vector<Switch>& switches);

}  // namespace kettlemoor::DesktopHide
