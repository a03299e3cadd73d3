#pragma once

#include <string>

#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Settings/SettingsTrouble.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

// What the settings store found when it was opened, told once at launch in the character's
// bubble: a settings file set aside under its new name with the defaults in use, or settings that
// cannot be kept. It shows even while the character is muted.
struct SettingsNotice {
    static std::string line(const platform::SettingsTrouble& trouble);
    // Says the line of the store's trouble, if it has one; true when the bubble took it.
    static bool tell(const platform::SettingsStore& store, SpeechBubbleCenter& bubbles);
};

}  // namespace kettlemoor
