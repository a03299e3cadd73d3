#pragma once

#include <vector>

#include "Kettlemoor/App/Hotkeys/HotkeyAction.hpp"
#include "Kettlemoor/Services/Kit/DesktopHide.hpp"
#include "Kettlemoor/Services/Kit/HotkeyTargets.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

namespace HotkeyRun {

// Does what the action stands for and, for most actions, confirms it in a short line.
// Main thread only.
void run(HotkeyAction action);
void run(HotkeyAction action, HotkeyTargets& targets, platform::SettingsStore& defaults, SpeechBubbleCenter& bubbles);

// The switches of the hide: the desktop-friend switches, then the friend room's.
std::vector<DesktopHide::Switch> hideSwitches(HotkeyTargets& targets);

}  // namespace HotkeyRun
}  // namespace kettlemoor
