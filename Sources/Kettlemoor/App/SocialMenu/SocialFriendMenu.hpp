#pragma once

#include <vector>

class QAction;

namespace kettlemoor {

class FriendRoom;
class SocialBus;

// The "친구" part of the character's right-click menu while the friend link is up: a separator
// and one submenu with an item per paired friend (its chat, card and what else the friend can do
// now), the room's group items, the group draw, today's line and adding a friend. Marks: "• " in
// front for unread chat, " ●" behind a friend who is online; both as of the moment it is built.
std::vector<QAction*> friendMenu(SocialBus& bus, FriendRoom& room);

}  // namespace kettlemoor
