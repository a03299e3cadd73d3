#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "Kettlemoor/Social/Core/NetPlay.hpp"
#include "Kettlemoor/UI/Photo/ChatPhotoBar.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

class QMimeData;

namespace platform {
class MainQueue;
}

namespace kettlemoor {

class PhotoTransfer;
class SocialBus;
class SocialChat;

// One friend's chat panel: the header with the friend's presence, the lines and photos, the
// walkie-talkie's talk button and the remote-help button (kept above the composer, so the
// composer and the photo bar stay at the panel's foot), the composer and the photo bar. Drops and
// pastes on the panel come in through drop() and paste().
class FriendChatView {
public:
    // The walkie-talkie and remote help, as far as the panel offers them; unset parts are left out.
    struct Voice {
        // The push-to-talk button is shown (the walkie-talkie is open and switched on).
        std::function<bool()> talkShown;
        // The friend of the live talk; a talk started for the friend; the talk ended.
        std::function<std::optional<std::string>()> live;
        std::function<void(const std::string& id)> begin;
        std::function<void()> end;
        // The remote-help button is shown, and what it does.
        std::function<bool()> remoteShown;
        std::function<void(const std::string& id)> askRemote;
        // Announced when the live talk changes (none when left out).
        platform::Signal<>* liveChanged;
    };

    // sendLine sends one typed line and answers whether it went out; without it the composer
    // cannot send.
    FriendChatView(std::string friendID, SocialBus& bus, SocialChat& chat, PhotoTransfer& photos,
                   std::function<bool(const std::string&)> sendLine = {}, Voice voice = {});
    // Ends this friend's talk, as the panel closes.
    void stopTalking() const;

    viewkit::View body();

    // Announced after the view's own state changed (the typed text, the photo line).
    platform::Signal<> changed;

    // A drop of files or picture data: refused unless the friend can take photos now.
    bool drop(const QMimeData& dropped, platform::MainQueue& queue);
    // The paste command: ignored unless the friend can take photos now.
    void paste(const QMimeData& clipboard);

    const std::optional<std::string>& photoNote() const { return photoNote_; }

    // Network play: whether it is available, and inviting the friend. Unset: no game buttons.
    struct Games {
        std::function<bool()> available;
        std::function<void(const std::string& id, NetGame game)> invite;
    };
    Games games;
    const Voice& voice() const { return voice_; }
    ChatPhotoBar& photoBar() { return bar_; }

private:
    viewkit::View header() const;
    viewkit::View lines() const;
    viewkit::View composer();
    viewkit::View gameButtons() const;
    viewkit::View voiceRows() const;
    bool canSend() const;
    void send();

    std::string friendID_;
    SocialBus& bus_;
    SocialChat& chat_;
    PhotoTransfer& photos_;
    std::function<bool(const std::string&)> sendLine_;
    Voice voice_;
    std::string text_;
    double lastSent_ = -std::numeric_limits<double>::infinity();  // uptime
    std::optional<std::string> photoNote_;
    ChatPhotoBar bar_;
};

}  // namespace kettlemoor
