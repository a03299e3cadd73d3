/*
 * Ties the toy preferences to their settings key through a JSON codec; defaults_ is initialised
 * first because prefs is built on it.
 */
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"

#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

ToyStore::ToyStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(ToyPrefs::settingsKey), codec::json(ToyPrefs{}), willChange) {}

ToyStore& ToyStore::shared() {
    static ToyStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
