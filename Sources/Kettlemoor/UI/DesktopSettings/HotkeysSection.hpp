#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

class QObject;

namespace kettlemoor {

// The hot-key card of the desktop settings page: the switch, each action's combination (red
// when the desktop refused it), recording a new combination by pressing it, and the defaults.
class HotkeysSection {
public:
    // previewRecording shows that row as recording without listening to keys (screenshots).
    HotkeysSection(Hotkeys& keys, AppSettings& settings, std::optional<HotkeyAction> previewRecording = std::nullopt);
    // A card that goes away while recording ends the recording, so the hot keys do not stay paused.
    ~HotkeysSection();
    HotkeysSection(const HotkeysSection&) = delete;
    HotkeysSection& operator=(const HotkeysSection&) = delete;

    viewkit::View body();

    void setSwitch(bool on);
    void record(HotkeyAction action);
    void stop();
    void resetToDefaults();
    // A key pressed while recording, as a stored key code and modifier mask; escape cancels.
    void keyDown(std::uint32_t key, std::uint32_t mods);

    std::optional<HotkeyAction> recording() const { return recording_; }
    const std::optional<std::string>& note() const { return note_; }

    // After a change of the card's own state (recording, note); the host rebuilds on it.
    platform::Signal<> changed;

private:
    viewkit::View row(HotkeyAction action, double scale);

    Hotkeys& keys_;
    AppSettings& settings_;
    std::optional<HotkeyAction> previewRecording_;
    std::optional<HotkeyAction> recording_;
    std::optional<std::string> note_;
    std::unique_ptr<QObject> monitor_;
};

}  // namespace kettlemoor
