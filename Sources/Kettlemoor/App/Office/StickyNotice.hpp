#pragma once

#include <string>

#include "Kettlemoor/App/Office/StickyStore.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

// What the notes store could not keep, told in the character's bubble as the settings' losses are
// (SettingsNotice): a notes file set aside under its new name, one that could be neither read nor
// set aside, or notes the disk refused. It shows even while the character is muted, and stays
// until the user closes it, or, for notes the disk refused, until the disk takes them again.
struct StickyNotice {
    static std::string line(const StickyStore::Trouble& trouble);
    // Says the trouble's line; true when the bubble took it.
    static bool tell(const StickyStore::Trouble& trouble, SpeechBubbleCenter& bubbles);
    // Takes back what tell said of the trouble, once it is over (the disk takes the notes again).
    static void withdraw(const StickyStore::Trouble& trouble, SpeechBubbleCenter& bubbles);
};

}  // namespace kettlemoor
