#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Kit/HotkeyTargets.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendVisit/VisitPanel.hpp"

namespace kettlemoor {

FriendVisit& FriendVisit::shared() {
    static FriendVisit visit(platform::MainQueue::shared(), std::make_unique<VisitPanel>(platform::MainQueue::shared()),
                             {
                                 .findFriend = [](std::string_view id) { return SocialBus::shared().findFriend(id); },
                                 .say =
                                     [](std::string text, SpeechOptions options) {
                                         return SpeechBubbleCenter::shared().say(std::move(text), SpeechSource::system,
                                                                                 std::move(options));
                                     },
                                 .openChat = [](const std::string& id) { HotkeyTargets::shared().openFriendWindow(id); },
                                 .quiet = [] { return FriendVisit::quiet(); },
                             });
    return visit;
}

}  // namespace kettlemoor
