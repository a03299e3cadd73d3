#pragma once

#include <memory>

#include "Kettlemoor/App/FolderFriends/FolderPrefs.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The folder friends' preferences, read once when the store is made (stored data that is no JSON
// object reads as the defaults and stays as it is until the next write). Every assignment to prefs
// announces willChange and then writes the whole value. Main thread.
class FolderStore {
public:
    explicit FolderStore(std::shared_ptr<platform::SettingsStore> defaults);
    FolderStore(const FolderStore&) = delete;
    FolderStore& operator=(const FolderStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static FolderStore& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<FolderPrefs> prefs;
};

}  // namespace kettlemoor
