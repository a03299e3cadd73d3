#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "Kettlemoor/Social/Photo/PhotoPart.hpp"
#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"

namespace kettlemoor {

// What the photo messages need of the nearby-friends hub: presence, the links, the chat and the
// visits. The hub implements it and owns the PhotoTransfer made over it.
class PhotoHub {
public:
    virtual ~PhotoHub() = default;

    virtual bool isOnline(const std::string& friendID) const = 0;
    // The protocol version of the friend's last hello; none before the first.
    virtual std::optional<int> version(const std::string& friendID) const = 0;
    // The friend's nickname, empty for someone who is not a paired friend.
    virtual std::string nickname(const std::string& friendID) const = 0;

    // Hands one part to the friend's link as one frame; false when the link is missing, not
    // ready or still pairing, or the part could not be encoded.
    virtual bool send(const PhotoPart& part, const std::string& friendID) = 0;
    // Adds the line "사진" with the photo to the friend's chat.
    virtual void appendChat(const std::string& friendID, bool mine, const PreparedPhoto& photo) = 0;
    virtual bool isChatOpen(const std::string& friendID) const = 0;
    // Lets the friend's character visit with a line and a picture; false when it was not shown.
    virtual bool showVisit(const std::string& friendID, const std::string& line, const std::string& name,
                           const QImage& picture, std::function<void()> tap) = 0;
    virtual void markUnread(const std::string& friendID) = 0;
    virtual void openPhoto(const std::string& jpeg, const std::string& title) = 0;
};

}  // namespace kettlemoor
