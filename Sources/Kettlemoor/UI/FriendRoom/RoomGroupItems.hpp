#pragma once

#include <vector>

class QAction;

namespace kettlemoor {

class FriendRoom;

// The friends submenu's part for group emotes: one submenu "다같이" with an item per emote the
// room offers, each sending it to every friend; nothing when the room offers none.
std::vector<QAction*> groupItems(FriendRoom& room);

}  // namespace kettlemoor
