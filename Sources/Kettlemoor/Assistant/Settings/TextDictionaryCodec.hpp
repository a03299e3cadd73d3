#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Models/KeptAside.hpp"
#include "Kettlemoor/Models/Setting.hpp"

namespace kettlemoor::codec {

using TextDictionary = std::map<std::string, std::string>;

// The stored dictionary of texts: empty when there is none, none when what is stored is not a
// dictionary or any value in it is not a text.
inline std::optional<TextDictionary> storedTexts(const platform::SettingsStore& store, std::string_view key) {
    const auto stored = store.value(key);
    if (!stored) return TextDictionary{};
    const auto* dictionary = stored->get<platform::SettingsValue::Dictionary>();
    if (!dictionary) return std::nullopt;
    TextDictionary texts;
    for (const auto& [name, value] : *dictionary) {
        const auto* text = value.get<std::string>();
        if (!text) return std::nullopt;
        texts[name] = *text;
    }
    return texts;
}

// A dictionary of texts; read as empty when it is missing or unreadable. An unreadable value is
// kept aside (keepAside) by the first write instead of being overwritten.
inline Setting<TextDictionary>::Codec textDictionary() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            return storedTexts(store, key).value_or(TextDictionary{});
        },
        [](platform::SettingsStore& store, std::string_view key, const TextDictionary& texts) {
            if (!storedTexts(store, key)) keepAside(store, key);
            platform::SettingsValue::Dictionary dictionary;
            for (const auto& [name, text] : texts) dictionary.emplace(name, text);
            store.set(key, std::move(dictionary));
        },
    };
}

}  // namespace kettlemoor::codec
