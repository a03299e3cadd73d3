#include "Kettlemoor/App/Focus/FriendSpeaker.hpp"

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"

namespace kettlemoor {

SpeechAnchor friendSpeaker() {
    const CursorBuddy& buddy = CursorBuddy::shared();
    if (buddy.head()) return [&buddy] { return buddy.head(); };
    const MeadowFriends& meadow = MeadowFriends::shared();
    if (!meadow.head(0)) return {};
    return [&meadow] { return meadow.head(0); };
}

}  // namespace kettlemoor
