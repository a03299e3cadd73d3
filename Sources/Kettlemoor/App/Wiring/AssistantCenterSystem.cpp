/*
 * Fills the assistant center's hooks with lambdas that call the program's shared services. Each
 * looks its service up when it is called, not when the hooks are made, so the persona, for
 * example, follows the settings as they stand at that moment. None of them keeps state of its own.
 */
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/SocialMenu/MeetMenu.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {

AssistantCenter::Hooks AssistantCenter::systemHooks() {
    Hooks hooks;
    hooks.todayProgress = [](double now, bool enabled) { return CalendarLink::shared().todayProgress(now, enabled); };
    hooks.persona = [] { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); };
    hooks.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    hooks.cheer = [](const std::string& text, PoseCard card) {
        // Built for each cheer, as the card and the anchor belong to that one line.
        SpeechOptions options;
        options.card = card;
        options.anchor = friendSpeaker();
        SpeechBubbleCenter::shared().say(text, SpeechSource::system, std::move(options));
    };
    // Speaks as the assistant and without options, whereas cheer speaks as the system with a card
    // and an anchor.
    hooks.say = [](const std::string& text) { SpeechBubbleCenter::shared().say(text, SpeechSource::assistant); };
    // An invitation joins only after the user said yes.
    hooks.openMeet = [](const std::string& url) { MeetMenu::openLink(url); };
    return hooks;
}

}  // namespace kettlemoor
