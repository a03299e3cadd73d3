#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Kettlemoor/Models/Setting.hpp"

namespace kettlemoor::codec {

using TextDictionary = std::map<std::string, std::string>;

// A dictionary of texts; read as empty when it is missing, not a dictionary, or any value in it
// is not a text.
inline Setting<TextDictionary>::Codec textDictionary() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto stored = store.value(key);
            const auto* dictionary = stored ? stored->get<platform::SettingsValue::Dictionary>() : nullptr;
            if (!dictionary) return TextDictionary{};
            TextDictionary texts;
            for (const auto& [name, value] : *dictionary) {
                const auto* text = value.get<std::string>();
                if (!text) return TextDictionary{};
                texts[name] = *text;
            }
            return texts;
        },
        [](platform::SettingsStore& store, std::string_view key, const TextDictionary& texts) {
            platform::SettingsValue::Dictionary dictionary;
            for (const auto& [name, text] : texts) dictionary.emplace(name, text);
            store.set(key, std::move(dictionary));
        },
    };
}

}  // namespace kettlemoor::codec
