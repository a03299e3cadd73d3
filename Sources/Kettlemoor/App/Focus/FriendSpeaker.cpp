/*
 * Anchors speech to the cursor buddy's head, asked for anew at each call; without a head the
 * anchor is empty.
 */
#include "Kettlemoor/App/Focus/FriendSpeaker.hpp"

#include "Kettlemoor/App/CursorBuddy.hpp"

namespace kettlemoor {

SpeechAnchor friendSpeaker() {
    const CursorBuddy& buddy = CursorBuddy::shared();
    if (!buddy.head()) return {};
    return [&buddy] { return buddy.head(); };
}

}  // namespace kettlemoor
