/*
 * Carries hot-key combinations to the desktop's global grabs. registerKey translates a stored
 * combination through HotkeyKeymap before grabbing it under the action's id, and shared() joins
 * these grabs to the model that runs the actions.
 */
#include "Kettlemoor/App/Hotkeys/HotkeyGrabs.hpp"

#include "Kettlemoor/App/Hotkeys/HotkeyKeymap.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

HotkeyGrabs::HotkeyGrabs(desktop::GlobalHotKeys& keys) : keys_(keys) {}

bool HotkeyGrabs::registerKey(int id, const HotkeyCombo& combo) {
    const auto keycode = HotkeyKeymap::x11Keycode(combo.key);
    // A key missing from the table is refused before any grab is tried.
    if (!keycode) return false;
    return keys_.grab(id, *keycode, HotkeyKeymap::x11Modifiers(combo.mods)) == desktop::GlobalHotKeys::Grab::ok;
}

void HotkeyGrabs::unregisterKey(int id) { keys_.release(id); }

void HotkeyGrabs::installHandler(std::function<void(int id)> pressed) {
    handler_ = keys_.pressed.connect(std::move(pressed));
}

void HotkeyGrabs::removeHandler() { handler_.cancel(); }

// The shared model lives here rather than beside the model, because it needs the desktop.
Hotkeys& Hotkeys::shared() {
    // Made before the model, so it is destroyed after it.
    static HotkeyGrabs grabs(desktop::GlobalHotKeys::shared());
    static Hotkeys keys(AppDefaults::store(), grabs, platform::MainQueue::shared(),
                        [](HotkeyAction action) { HotkeyRun::run(action); });
    return keys;
}

}  // namespace kettlemoor
