#pragma once

#include "Kettlemoor/App/GroupDraw/DrawPeers.hpp"

namespace kettlemoor {

// The friends on the local network (the social hub) and the remote meet, as the group draw sees
// them. Both are reached only when asked, so making the draw starts neither.
class SocialDrawPeers final : public DrawPeers {
public:
    std::string nickname() const override;
    std::vector<std::string> onlineFriendNames() const override;
    std::vector<std::string> nearby() const override;
    std::vector<std::string> meetNames() const override;
    bool meetLive() const override;
    void sendToFriend(const std::string& id, const DrawShare& share) override;
    void sendToMeet(const DrawShare& share) override;
};

}  // namespace kettlemoor
