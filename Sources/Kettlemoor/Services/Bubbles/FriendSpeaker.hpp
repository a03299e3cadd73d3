#pragma once

#include <functional>

#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Where lines and panels about the character point: while the cursor buddy runs and is drawn, a
// closure answering the top centre of its drawn sprite on every call (none once it is put away);
// else, while the meadow shows, the same over its first friend's head; otherwise no anchor at
// all, and bubbles stand under the tray icon.
SpeechAnchor friendSpeaker();
// What announces that the anchor friendSpeaker() gives now, or the pointer beside it, may have
// moved: the cursor buddy, which watches both; none for the meadow, whose friends walk without
// saying so.
platform::Signal<>* friendSpeakerMoves();

// How friendSpeaker() finds the character: the characters live above the rooms that speak, so
// the shell gives the finder at launch. Until then there is no anchor.
struct FriendSpeaker {
    inline static std::function<SpeechAnchor()> find;
    inline static std::function<platform::Signal<>*()> moves;
};

}  // namespace kettlemoor
