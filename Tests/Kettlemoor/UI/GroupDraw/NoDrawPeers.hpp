/*
 * Gives a draw peers that are never there: the name lists are empty, the meet is not live and
 * whatever is sent is dropped. The nickname alone comes from the test.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kettlemoor/App/GroupDraw/DrawPeers.hpp"

namespace kettlemoor {

// Nobody there, nothing sent: a draw made alone.
class NoDrawPeers final : public DrawPeers {
public:
    explicit NoDrawPeers(std::function<std::string()> nickname) : nickname_(std::move(nickname)) {}

    std::string nickname() const override { return nickname_(); }
    std::vector<std::string> onlineFriendNames() const override { return {}; }
    std::vector<std::string> nearby() const override { return {}; }
    std::vector<std::string> meetNames() const override { return {}; }
    bool meetLive() const override { return false; }
    void sendToFriend(const std::string&, const DrawShare&) override {}
    void sendToMeet(const DrawShare&) override {}

private:
    // Called anew for each nickname() and must not be empty, since calling an empty std::function
    // throws.
    std::function<std::string()> nickname_;
};

}  // namespace kettlemoor
