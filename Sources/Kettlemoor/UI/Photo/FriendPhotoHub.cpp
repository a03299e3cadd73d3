/*
 * Adapts the photo transfer's hub interface to the bus, the chat log and the photo window.
 * Presence, versions and nicknames are read from the bus at each call and not cached. The chat
 * window and the visits are reached through two hooks that may be unset.
 */
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"

#include <algorithm>
#include <climits>

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/PhotoWindow.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

FriendPhotoHub::FriendPhotoHub(SocialBus& bus, SocialChat& chat) : bus_(bus), chat_(chat) {}

bool FriendPhotoHub::isOnline(const std::string& friendID) const { return bus_.online.get().contains(friendID); }

std::optional<int> FriendPhotoHub::version(const std::string& friendID) const {
    const auto found = bus_.versions.find(friendID);
    if (found == bus_.versions.end()) return std::nullopt;
    // The stored number is wider than int, so it is held to int's range instead of wrapping:
    // 3000000000 becomes 2147483647. A friend without an entry gives nullopt, not 0.
    return static_cast<int>(std::clamp<std::int64_t>(found->second, INT_MIN, INT_MAX));
}

std::string FriendPhotoHub::nickname(const std::string& friendID) const {
    const auto found = bus_.findFriend(friendID);
    return found ? found->nickname : std::string();
}

bool FriendPhotoHub::send(const PhotoPart& part, const std::string& friendID) {
    return bus_.send(SocialMessage::Photo{part}, friendID);
}

void FriendPhotoHub::appendChat(const std::string& friendID, bool mine, const PreparedPhoto& photo) {
    chat_.append(friendID, tessel::L("사진"), mine, false, photo);
}

bool FriendPhotoHub::isChatOpen(const std::string& friendID) const { return chatOpen && chatOpen(friendID); }

bool FriendPhotoHub::showVisit(const std::string& friendID, const std::string& line, const std::string& name,
                               const QImage& picture, std::function<void()> tap) {
    // False when the hook is unset or when it declines the visit.
    return visit && visit(friendID, line, name, picture, std::move(tap));
}

void FriendPhotoHub::markUnread(const std::string& friendID) {
    // Edits a copy and sets it back whole; a friend already marked stays marked once.
    auto marks = bus_.unread.get();
    marks.insert(friendID);
    bus_.unread.set(std::move(marks));
}

void FriendPhotoHub::openPhoto(const std::string& jpeg, const std::string& title) { PhotoWindow::open(jpeg, title); }

}  // namespace kettlemoor
