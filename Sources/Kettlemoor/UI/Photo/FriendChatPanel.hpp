#pragma once

#include <functional>

#include <QWidget>

#include "Kettlemoor/UI/Photo/FriendChatView.hpp"

namespace platform {
class MainQueue;
}

namespace kettlemoor {

class PhotoTransfer;
class SocialBus;
class SocialChat;
struct SocialFriend;

// The floating window of one friend's chat: 320 by 420, resizable, above normal windows, titled
// with the friend's nickname as it was when the window was made. Lines typed there go out through
// the hub; drops and the paste command go to the chat's photo bar. Closing it hides it and calls
// closed, which decides what becomes of it.
class FriendChatPanel final : public QWidget {
public:
    FriendChatPanel(const SocialFriend& pal, SocialBus& bus, SocialChat& chat, PhotoTransfer& photos,
                    platform::MainQueue& queue, std::function<void()> closed, FriendChatView::Voice voice = {});

    // Shows the panel in front and active, un-minimised.
    void present();
    // Shown and not minimised.
    bool onScreen() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FriendChatView view_;
    platform::MainQueue& queue_;
    std::function<void()> closed_;
};

}  // namespace kettlemoor
