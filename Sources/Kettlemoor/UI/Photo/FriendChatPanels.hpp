#pragma once

#include <map>
#include <memory>
#include <string>

#include "Kettlemoor/UI/Photo/FriendChatView.hpp"

namespace platform {
class MainQueue;
}

namespace kettlemoor {

class FriendChatPanel;
class PhotoTransfer;
class SocialBus;
class SocialChat;

// The friends' chat windows, at most one per friend. A closed window is let go; opening the
// chat again makes a fresh one. Main thread only.
class FriendChatPanels {
public:
    // voice: what the windows offer of the walkie-talkie and remote help.
    FriendChatPanels(SocialBus& bus, SocialChat& chat, PhotoTransfer& photos, platform::MainQueue& queue,
                     FriendChatView::Voice voice = {});
    FriendChatPanels(const FriendChatPanels&) = delete;
    FriendChatPanels& operator=(const FriendChatPanels&) = delete;
    ~FriendChatPanels();

    // Clears the friend's unread mark and brings its window forward, making it when there is
    // none. Someone who is not a paired friend gets nothing, and keeps any mark.
    void open(const std::string& friendID);
    // The friend's window is on screen; a minimised one is not.
    bool isOpen(const std::string& friendID) const;

private:
    void closed(const std::string& friendID);

    SocialBus& bus_;
    SocialChat& chat_;
    PhotoTransfer& photos_;
    platform::MainQueue& queue_;
    FriendChatView::Voice voice_;
    std::map<std::string, std::unique_ptr<FriendChatPanel>> panels_;
};

}  // namespace kettlemoor
