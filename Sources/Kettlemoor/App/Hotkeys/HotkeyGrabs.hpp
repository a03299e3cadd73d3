#pragma once

#include <optional>

#include "Desktop/GlobalHotKeys.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRegistrar.hpp"

namespace kettlemoor {

// The hot-key table of an X11 desktop: combinations become root-window grabs through the key
// map. Without X11 every registration is refused, so each action shows as unavailable.
class HotkeyGrabs final : public HotkeyRegistrar {
public:
    explicit HotkeyGrabs(desktop::GlobalHotKeys& keys);

    bool registerKey(int id, const HotkeyCombo& combo) override;
    void unregisterKey(int id) override;
    void installHandler(std::function<void(int id)> pressed) override;
    void removeHandler() override;

private:
    desktop::GlobalHotKeys& keys_;
    platform::Subscription handler_;
};

}  // namespace kettlemoor
