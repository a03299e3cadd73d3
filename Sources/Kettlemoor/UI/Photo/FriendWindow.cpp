#include "Kettlemoor/UI/Photo/FriendWindow.hpp"

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/FriendChatPanels.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::FriendWindow {
namespace {

// Kept for the life of the program, like the chat and photos it reaches.
FriendChatPanels*& panels() {
    static FriendChatPanels* shared = nullptr;
    return shared;
}

}  // namespace

void install(SocialChat& chat, PhotoTransfer& photos) {
    if (!panels()) panels() = new FriendChatPanels(SocialBus::shared(), chat, photos, platform::MainQueue::shared());
}

void open(const std::string& friendID) {
    if (auto* shared = panels()) shared->open(friendID);
}

bool isOpen(const std::string& friendID) {
    const auto* shared = panels();
    return shared && shared->isOpen(friendID);
}

}  // namespace kettlemoor::FriendWindow
