/*
 * Keeps the open chat windows in a map by friend id. open() reuses the entry or makes one, and
 * each window's close callback comes back to closed(), which drops the entry.
 */
#include "Kettlemoor/UI/Photo/FriendChatPanels.hpp"

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/FriendChatPanel.hpp"

namespace kettlemoor {

FriendChatPanels::FriendChatPanels(SocialBus& bus, SocialChat& chat, PhotoTransfer& photos,
                                   platform::MainQueue& queue, FriendChatView::Voice voice)
    : bus_(bus), chat_(chat), photos_(photos), queue_(queue), voice_(std::move(voice)) {}

// Defined here because destroying the map's unique_ptrs needs the complete FriendChatPanel.
FriendChatPanels::~FriendChatPanels() = default;

void FriendChatPanels::open(const std::string& friendID) {
    const auto pal = bus_.findFriend(friendID);
    if (!pal) return;
    // erase() gives 0 when there was no mark, and then unread is not set again.
    if (auto marks = bus_.unread.get(); marks.erase(friendID) > 0) bus_.unread.set(std::move(marks));
    auto& panel = panels_[friendID];
    if (!panel) {
        panel = std::make_unique<FriendChatPanel>(*pal, bus_, chat_, photos_, queue_,
                                                  [this, friendID] { closed(friendID); }, voice_);
    }
    panel->present();
}

bool FriendChatPanels::isOpen(const std::string& friendID) const {
    const auto found = panels_.find(friendID);
    return found != panels_.end() && found->second->onScreen();
}

// Called from inside the window's close event, so the window itself goes on the next turn.
void FriendChatPanels::closed(const std::string& friendID) {
    // The entry leaves the map at once, so reopening in the same turn makes a fresh window.
    // release() hands the panel to deleteLater(), since deleting it here would destroy the object
    // whose handler is still running.
    if (auto node = panels_.extract(friendID)) node.mapped().release()->deleteLater();
}

}  // namespace kettlemoor
