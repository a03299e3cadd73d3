#pragma once

#include <memory>

#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The rug's choices, read from "desktopRug" once when the store is made. Every assignment to
// prefs, changed or not, announces willChange first and then writes the whole value. Callers
// change a field by copying prefs.get(), changing the copy and setting it back. Main thread.
class RugStore {
public:
    explicit RugStore(std::shared_ptr<platform::SettingsStore> defaults);
    RugStore(const RugStore&) = delete;
    RugStore& operator=(const RugStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static RugStore& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    // Stored data rejected as a whole would be lost at the next assignment, so a copy is kept
    // under RugPrefs::corruptKey (once: an earlier copy is not replaced).
    void keepRejectedValue();

    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<RugPrefs> prefs;
};

}  // namespace kettlemoor
