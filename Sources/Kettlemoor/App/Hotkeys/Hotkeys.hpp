#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Kettlemoor/App/Hotkeys/HotkeyRegistrar.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRules.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// The global hot keys: the switch, the combination of each action, and which combinations the
// desktop refused. Nothing is registered while the switch is off or while a new combination is
// being recorded (paused).
class Hotkeys {
public:
    using Run = std::function<void(HotkeyAction)>;

    // Reads "hotkeys.on" and "hotkeys.map"; with the switch on, registers at once. A pressed hot
    // key runs `run` through the main queue, never inside the desktop's event dispatch.
    Hotkeys(std::shared_ptr<platform::SettingsStore> defaults, HotkeyRegistrar& registrar, platform::MainQueue& queue,
            Run run);
    ~Hotkeys();
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // Over AppDefaults::store() and the desktop's hot-key table; made on first use.
    static Hotkeys& shared();

    platform::SettingsStore& defaults() const { return *defaults_; }

    platform::Published<bool> on;
    platform::Published<HotkeyMap> map;
    platform::Published<std::set<HotkeyAction>> failed;
    bool paused = false;

    // Brings the registrations in line with on, paused and map.
    void apply();
    // None when the combination was taken on, else the message that says why not.
    std::optional<std::string> set(const HotkeyCombo& combo, HotkeyAction action);

    // The settings section's operations, each followed by a new registration pass.
    void setOn(bool value);
    void setPaused(bool value);
    void reset();

    bool isRegistered(HotkeyAction action) const { return refs_.contains(action); }

private:
    bool registerAction(HotkeyAction action, const HotkeyCombo& combo);
    void unregisterAction(HotkeyAction action);
    void pressed(int id);
    void clearFailure(HotkeyAction action);
    void writeMap();

    std::shared_ptr<platform::SettingsStore> defaults_;
    HotkeyRegistrar& registrar_;
    platform::MainQueue& queue_;
    Run run_;
    std::set<HotkeyAction> refs_;
    bool handlerInstalled_ = false;
};

}  // namespace kettlemoor
