#include "Kettlemoor/Assistant/AssistantSettings.hpp"

#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

using Lines = std::map<std::string, std::string>;

Setting<Lines>::Codec linesCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto stored = store.value(key);
            const auto* dictionary = stored ? stored->get<platform::SettingsValue::Dictionary>() : nullptr;
            if (!dictionary) return Lines{};
            Lines lines;
            for (const auto& [slot, value] : *dictionary) {
                const auto* text = value.get<std::string>();
                if (!text) return Lines{};
                lines[slot] = *text;
            }
            return lines;
        },
        [](platform::SettingsStore& store, std::string_view key, const Lines& lines) {
            platform::SettingsValue::Dictionary dictionary;
            for (const auto& [slot, text] : lines) dictionary.emplace(slot, text);
            store.set(key, std::move(dictionary));
        },
    };
}

}  // namespace

AssistantSettings::AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      persona(*defaults_, "assistant.persona", codec::enumeration<tessel::PersonaStyle>(), willChange),
      voice(*defaults_, "assistant.voice", codec::lenientSwitch(), willChange),
      lines(*defaults_, "assistant.lines", linesCodec(), willChange) {}

AssistantSettings& AssistantSettings::shared() {
    static AssistantSettings settings(AppDefaults::store());
    return settings;
}

}  // namespace kettlemoor
