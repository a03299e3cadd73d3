/*
 * Ties the preferences to their settings key, JSON codec and change signal, and keeps one shared
 * store.
 */
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"

#include "Kettlemoor/App/Meadow/SlotPrefsJson.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

// prefs is built from defaults_ and willChange, so both have to stay declared above it in the
// class.
FolderStore::FolderStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(FolderPrefs::settingsKey), slotjson::codec<FolderPrefs>(), willChange) {}

FolderStore& FolderStore::shared() {
    static FolderStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
