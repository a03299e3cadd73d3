#pragma once

#include <string>

#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Settings/SettingsTrouble.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

// What the settings store found when it was opened, told once at launch in the character's
// bubble: a settings file set aside under its new name with the defaults in use, or settings that
// cannot be kept. It shows even while the character is muted, and stays until the user closes it,
// or, for settings that could not be kept, until a save works again. A save that fails later (the
// folder turned read-only, a full disk, settings grown too big) is told the same way, once until a
// save works again, and again when a later save fails after that.
struct SettingsNotice {
    static std::string line(const platform::SettingsTrouble& trouble);
    // Says the line of the store's trouble, if it has one; true when the bubble took it.
    static bool tell(const platform::SettingsStore& store, SpeechBubbleCenter& bubbles);
    static bool tell(const platform::SettingsTrouble& trouble, SpeechBubbleCenter& bubbles);
    // Takes back what tell said of the trouble, once it is over (a save works again).
    static void withdraw(const platform::SettingsTrouble& trouble, SpeechBubbleCenter& bubbles);
    // While the subscription lives, says on the main queue each run of failed saves of any settings
    // file, and takes it back when a save of that file works again.
    [[nodiscard]] static platform::Subscription watchSaves(SpeechBubbleCenter& bubbles, platform::MainQueue& queue);
};

}  // namespace kettlemoor
