#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/JsonDepth.hpp"

// What the hanging friends' and the meadow's preferences share: the strict readers of their JSON
// and the setting that keeps them as JSON data, with the slot list topped up to its full count.
namespace kettlemoor::slotjson {

using nlohmann::json;

[[noreturn]] inline void reject(const json& value, const std::string& why) {
    throw json::type_error::create(302, why, &value);
}

// A key that is missing or null counts as absent.
inline const json* present(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

inline bool boolean(const json& value) {
    if (!value.is_boolean()) reject(value, "expected a Boolean");
    return value.get<bool>();
}

// None when the text is no JSON or Prefs' reader rejects it.
template <class Prefs>
std::optional<Prefs> decoded(std::string_view text) {
    const json parsed = tessel::jsondepth::parse(text).value;
    if (parsed.is_discarded()) return std::nullopt;
    try {
        return parsed.get<Prefs>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// What the stored data holds, else the defaults.
template <class Prefs>
Prefs stored(const std::optional<platform::SettingsValue::Data>& data) {
    if (!data) return {};
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    return decoded<Prefs>(text).value_or(Prefs{});
}

// Reads with Prefs::stored and writes Prefs::encoded as data; a value without a JSON form is not
// written.
template <class Prefs>
typename Setting<Prefs>::Codec codec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return Prefs::stored(store.data(key)); },
        [](platform::SettingsStore& store, std::string_view key, const Prefs& value) {
            if (const auto text = value.encoded()) store.set(key, platform::SettingsValue::Data(text->begin(), text->end()));
        },
    };
}

// Fills the slot list up to Prefs::slotCount from the defaults, and writes it back when that added any.
template <class Prefs>
void topUp(Setting<Prefs>& prefs) {
    if (prefs.get().slots.size() >= Prefs::slotCount) return;
    Prefs topped = prefs.get();
    const auto& fill = Prefs::defaultSlots();
    topped.slots.insert(topped.slots.end(), fill.begin() + static_cast<std::ptrdiff_t>(topped.slots.size()), fill.end());
    prefs.set(std::move(topped));
}

}  // namespace kettlemoor::slotjson
