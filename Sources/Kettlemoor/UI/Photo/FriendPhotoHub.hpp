#pragma once

#include <functional>
#include <set>
#include <string>

#include "Kettlemoor/Social/Photo/PhotoHub.hpp"

namespace kettlemoor {

class SocialBus;
class SocialChat;

// The photo messages over the nearby-friends hub and a chat log. The chat window and the visits
// are not part of the hub yet: until their hooks are set, no chat counts as open and no visit is
// shown, so a received photo marks its friend unread.
class FriendPhotoHub final : public PhotoHub {
public:
    FriendPhotoHub(SocialBus& bus, SocialChat& chat);

    bool isOnline(const std::string& friendID) const override;
    std::optional<int> version(const std::string& friendID) const override;
    std::string nickname(const std::string& friendID) const override;
    bool send(const PhotoPart& part, const std::string& friendID) override;
    void appendChat(const std::string& friendID, bool mine, const PreparedPhoto& photo) override;
    bool isChatOpen(const std::string& friendID) const override;
    bool showVisit(const std::string& friendID, const std::string& line, const std::string& name, const QImage& picture,
                   std::function<void()> tap) override;
    void markUnread(const std::string& friendID) override;
    void openPhoto(const std::string& jpeg, const std::string& title) override;

    std::function<bool(const std::string& friendID)> chatOpen;
    std::function<bool(const std::string& friendID, const std::string& line, const std::string& name,
                       const QImage& picture, std::function<void()> tap)>
        visit;

private:
    SocialBus& bus_;
    SocialChat& chat_;
};

}  // namespace kettlemoor
