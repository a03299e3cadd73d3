/*
 * Connects RugPrefs to the settings store through a codec of one reading and one writing function.
 * The constructor loads the prefs and then backs up data that could not be decoded, before a
 * caller can assign prefs and overwrite it.
 */
#include "Kettlemoor/App/Rug/RugStore.hpp"

#include <cmath>

#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

Setting<RugPrefs>::Codec rugPrefs() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return RugPrefs::stored(store.value(key)); },
        [](platform::SettingsStore& store, std::string_view key, const RugPrefs& value) {
            // JSON has no form for them: the value stays in memory only
            if (!std::isfinite(value.home.x) || !std::isfinite(value.home.y)) return;
            // The text is stored as raw bytes, the type that RugPrefs::stored looks for when
            // reading.
            const std::string text = value.encoded();
            store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
        },
    };
}

}  // namespace

// Members initialise in declaration order, so defaults_ and willChange must stay declared before
// prefs, which uses both.
RugStore::RugStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)), prefs(*defaults_, std::string(RugPrefs::settingsKey), rugPrefs(), willChange) {
    keepRejectedValue();
}

void RugStore::keepRejectedValue() {
    const auto data = defaults_->data(RugPrefs::settingsKey);
    if (data && !RugPrefs::fromData(*data) && !defaults_->has(RugPrefs::corruptKey)) {
        defaults_->set(RugPrefs::corruptKey, *data);
    }
}

RugStore& RugStore::shared() {
    static RugStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
