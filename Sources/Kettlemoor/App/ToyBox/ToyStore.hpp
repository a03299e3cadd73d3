#pragma once

#include <memory>

#include "Kettlemoor/App/ToyBox/ToyPrefs.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The toy box's preferences, read once when the store is made (stored data that does not decode
// reads as off with no toys and stays as it is until the next write). Every assignment to prefs
// announces willChange and then writes the whole value. Main thread.
class ToyStore {
public:
    explicit ToyStore(std::shared_ptr<platform::SettingsStore> defaults);
    ToyStore(const ToyStore&) = delete;
    ToyStore& operator=(const ToyStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static ToyStore& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<ToyPrefs> prefs;
};

}  // namespace kettlemoor
