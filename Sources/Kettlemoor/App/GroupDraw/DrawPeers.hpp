#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"

namespace kettlemoor {

// What the group draw needs of the friends on the local network and of the remote meet: who is
// there, and sending a share to them.
class DrawPeers {
public:
    virtual ~DrawPeers() = default;

    // The user's own nickname as friends see it.
    virtual std::string nickname() const = 0;
    // The nicknames of the paired friends who are online now, in the order of the friends list.
    virtual std::vector<std::string> onlineFriendNames() const = 0;
    // The ids of the online friends whose program can take a draw, sorted.
    virtual std::vector<std::string> nearby() const = 0;
    // The names on the remote meet's profile cards.
    virtual std::vector<std::string> meetNames() const = 0;
    // The remote meet is switched on and in a room.
    virtual bool meetLive() const = 0;

    // Only over a link that is ready; nothing is reported.
    virtual void sendToFriend(const std::string& id, const DrawShare& share) = 0;
    virtual void sendToMeet(const DrawShare& share) = 0;
};

}  // namespace kettlemoor
