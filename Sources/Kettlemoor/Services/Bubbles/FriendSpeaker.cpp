#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"

namespace kettlemoor {

SpeechAnchor friendSpeaker() { return FriendSpeaker::find ? FriendSpeaker::find() : SpeechAnchor{}; }

}  // namespace kettlemoor
