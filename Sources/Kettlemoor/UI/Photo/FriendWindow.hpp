#pragma once

#include <string>

namespace kettlemoor {

class PhotoTransfer;
class SocialChat;

// The program's friend chat windows, over SocialBus::shared() and the main queue.
namespace FriendWindow {

// Makes the windows over the friend feature's chat log and photos, which outlive them. Main
// thread, once when the feature is wired; until then no window opens.
void install(SocialChat& chat, PhotoTransfer& photos);

// FriendChatPanels::open and isOpen of the program's windows.
void open(const std::string& friendID);
bool isOpen(const std::string& friendID);

}  // namespace FriendWindow
}  // namespace kettlemoor
