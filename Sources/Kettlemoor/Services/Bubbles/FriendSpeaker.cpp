/*
 * Forwards to the finders kept in FriendSpeaker, testing each first because calling an empty
 * std::function throws.
 */
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"

namespace kettlemoor {

SpeechAnchor friendSpeaker() { return FriendSpeaker::find ? FriendSpeaker::find() : SpeechAnchor{}; }

platform::Signal<>* friendSpeakerMoves() { return FriendSpeaker::moves ? FriendSpeaker::moves() : nullptr; }

}  // namespace kettlemoor
