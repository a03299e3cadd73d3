/*
 * Holds the program's single set of friend chat windows and connects them to the shared bus, voice
 * talk and remote help. install() makes the set; open() and isOpen() pass through to it and do
 * nothing or answer false before that.
 */
#include "Kettlemoor/UI/Photo/FriendWindow.hpp"

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Kettlemoor/UI/Photo/FriendChatPanels.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::FriendWindow {
namespace {

// Kept for the life of the program, like the chat and photos it reaches.
FriendChatPanels*& panels() {
    static FriendChatPanels* shared = nullptr;
    return shared;
}

bool open(plugins::PluginID plugin) {
    // An overload for plugins, apart from the public open() that takes a friend's id.
    return plugins::isInstalled(plugin) || PluginCenter::shared().open.get().contains(plugin);
}

// The walkie-talkie's talk button and the remote-help button of the program's chat windows.
FriendChatView::Voice voice() {
    // The hooks look their services up at each call, so plugin and setting changes count the next
    // time a panel is built. liveChanged is the exception: its address is taken here, once.
    return {
        .talkShown = [] { return open(PluginID::walkieTalkie) && SocialBus::shared().defaults().booleanReading("social.voice"); },
        .live = [] { return VoiceTalk::shared().live.get(); },
        .begin = [](const std::string& id) { VoiceTalk::shared().begin(id); },
        .end = [] { VoiceTalk::shared().end(); },
        .remoteShown = [] { return open(PluginID::remoteHelp); },
        .askRemote = [](const std::string& id) { RemoteHelp::shared().ask(id); },
        .liveChanged = &VoiceTalk::shared().live.didChange,
    };
}

}  // namespace

void install(SocialChat& chat, PhotoTransfer& photos) {
    // A second call changes nothing: the windows keep the chat and photos of the first.
    if (!panels())
        panels() = new FriendChatPanels(SocialBus::shared(), chat, photos, platform::MainQueue::shared(), voice());
}

void open(const std::string& friendID) {
    if (auto* shared = panels()) shared->open(friendID);
}

bool isOpen(const std::string& friendID) {
    const auto* shared = panels();
    return shared && shared->isOpen(friendID);
}

}  // namespace kettlemoor::FriendWindow
