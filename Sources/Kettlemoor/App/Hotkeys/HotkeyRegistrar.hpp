#pragma once

#include <functional>

#include "Kettlemoor/App/Hotkeys/HotkeyCombo.hpp"

namespace kettlemoor {

// The desktop's table of global hot keys, as the hot-key model drives it. A registration may be
// refused, for instance when another program already holds the combination.
class HotkeyRegistrar {
public:
    virtual ~HotkeyRegistrar() = default;

    // False when the desktop refused the combination; nothing stays registered for the id then.
    virtual bool registerKey(int id, const HotkeyCombo& combo) = 0;
    virtual void unregisterKey(int id) = 0;
    // The handler receives the id of each pressed hot key, on the main thread.
    virtual void installHandler(std::function<void(int id)> pressed) = 0;
    virtual void removeHandler() = 0;
};

}  // namespace kettlemoor
