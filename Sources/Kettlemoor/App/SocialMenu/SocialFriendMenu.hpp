#pragma once

#include <vector>

class QAction;

namespace kettlemoor {

class FriendRoom;
class SocialBus;
struct SocialFriend;

// The "친구" part of the character's right-click menu: a separator and one submenu. While the
// friend link is up it has an item per paired friend (its chat, card and what else the friend can
// do now), the room's group items, the group draw, today's line and adding a friend; while it is
// down only adding a friend, which opens the nearby page where the link is switched on. Marks:
// "• " in front for unread chat, " ●" behind a friend who is online; both as of the moment it is
// built.
std::vector<QAction*> friendMenu(SocialBus& bus, FriendRoom& room);

// What one friend's submenu offers now: its chat, its card, a doodle while it can take one, a
// toss while it has a seat.
std::vector<QAction*> friendItems(SocialBus& bus, FriendRoom& room, const SocialFriend& buddy);

}  // namespace kettlemoor
