#pragma once

#include <map>
#include <memory>
#include <string>

#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The assistant's options that the character's speech relies on. Each property reads its key
// once when made and writes it on every assignment; willChange is announced before each.
class AssistantSettings {
public:
    explicit AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults);
    AssistantSettings(const AssistantSettings&) = delete;
    AssistantSettings& operator=(const AssistantSettings&) = delete;

    // Over AppDefaults::store(), made on first use.
    static AssistantSettings& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    // The speech style the persona uses.
    Setting<tessel::PersonaStyle> persona;
    // Read lines aloud.
    Setting<bool> voice;
    // The user's own versions of canned lines, by line key; stored as a dictionary of texts, and
    // read as none at all when any stored value is not a text.
    Setting<std::map<std::string, std::string>> lines;
};

}  // namespace kettlemoor
