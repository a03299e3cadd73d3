/*
 * Keeps the user's AI choices in the settings store and the model lists and last failure in
 * memory. The codecs turn stored text into enum values and back, reading unknown text as a default
 * instead of failing. A key check's names go through use, which records them and may replace the
 * chosen model, and model then resolves the name to ask with.
 */
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"

#include <algorithm>

#include "Kettlemoor/Assistant/Settings/TextDictionaryCodec.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

// Missing or unrecognized text both read as no provider.
Setting<std::optional<BYOProvider>>::Codec providerCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) -> std::optional<BYOProvider> {
            const auto text = store.string(key);
            return text ? tessel::fromRawValue<BYOProvider>(*text) : std::nullopt;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::optional<BYOProvider>& provider) {
            if (provider) {
                store.set(key, std::string(rawValue(*provider)));
            } else {
                store.remove(key);
            }
        },
    };
}

Setting<BYOSettings::Method>::Codec methodCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            // A missing key compares unequal to the text, so it too gives cli.
            return store.string(key) == "apiKey" ? BYOSettings::Method::api : BYOSettings::Method::cli;
        },
        [](platform::SettingsStore& store, std::string_view key, const BYOSettings::Method& method) {
            store.set(key, std::string(method == BYOSettings::Method::api ? "apiKey" : "cli"));
        },
    };
}

}  // namespace

// The settings refer to the store and to willChange, so both must stay declared before them in the
// class.
BYOStore::BYOStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      provider(*defaults_, "assistant.byo.provider", providerCodec(), willChange),
      method(*defaults_, "assistant.byo.method", methodCodec(), willChange),
      sharePersonal(*defaults_, "assistant.byo.sharePersonal", codec::lenientSwitch(), willChange),
      models(*defaults_, "assistant.byo.models", codec::textDictionary(), willChange) {}

BYOStore& BYOStore::shared() {
    static BYOStore store(AppDefaults::store());
    return store;
}

// Listeners run before the change and still see the old list. None erases the entry, while an
// empty list is kept as one.
void BYOStore::setAvailable(BYOProvider provider, std::optional<std::vector<std::string>> names) {
    willChange.emit();
    if (names) {
        available_[provider] = std::move(*names);
    } else {
        available_.erase(provider);
    }
}

void BYOStore::setLastFailure(std::optional<std::string> failure) {
    willChange.emit();
    lastFailure_ = std::move(failure);
}

std::string BYOStore::model(BYOProvider provider) const {
    const auto& chosen = models.get();
    const auto found = chosen.find(std::string(rawValue(provider)));
    if (found != chosen.end() && !found->second.empty()) return found->second;
    return std::string(defaultModel(provider));
}

// With names {"a", "b"}, a chosen "b" stays, while a chosen "c" or no choice becomes "a". An empty
// list replaces the available models but leaves the choice alone.
void BYOStore::use(const std::vector<std::string>& names, BYOProvider provider) {
    setAvailable(provider, names);
    if (names.empty()) return;
    auto chosen = models.get();
    const std::string raw(rawValue(provider));
    const auto found = chosen.find(raw);
    if (found != chosen.end() && std::find(names.begin(), names.end(), found->second) != names.end()) return;
    chosen[raw] = names.front();
    models.set(std::move(chosen));
}

}  // namespace kettlemoor
