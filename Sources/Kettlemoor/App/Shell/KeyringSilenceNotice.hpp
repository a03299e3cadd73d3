#pragma once

#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

// Tells in the character's bubble that the desktop keyring stopped answering: once each time it
// does, heard through the mute, since the features that keep their secrets there wait meanwhile
// without a word of their own.
struct KeyringSilenceNotice {
    // While the subscription lives, says it on the main queue each time the given signal is raised
    // (platform::SecretStore::desktopStoppedAnswering in the program).
    [[nodiscard]] static platform::Subscription watch(platform::Signal<>& stoppedAnswering, SpeechBubbleCenter& bubbles,
                                                      platform::MainQueue& queue);
};

}  // namespace kettlemoor
