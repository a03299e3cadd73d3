#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Kit/DesktopKit.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Focus/FocusChime.hpp"
#include "Kettlemoor/App/Focus/FriendSpeaker.hpp"
#include "Kettlemoor/App/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"

namespace kettlemoor {

FocusCenter& FocusCenter::shared() {
    static FocusCenter center(AppDefaults::store(), platform::MainQueue::shared(), systemHooks());
    return center;
}

FocusCenter::Hooks FocusCenter::systemHooks() {
    Hooks hooks;
    hooks.persona = [] { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); };
    hooks.say = [](const std::string& text, std::optional<PoseCard> card) {
        SpeechOptions options;
        options.card = card;
        options.anchor = friendSpeaker();
        SpeechBubbleCenter::shared().say(text, SpeechSource::system, std::move(options));
    };
    hooks.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    hooks.friendSounds = [] { return AppSettings::shared().friendSounds.get(); };
    hooks.chime = FocusChime::play;
    hooks.showBubble = [] { FocusBubble::shared().show(); };
    hooks.hideBubble = [] { FocusBubble::shared().hide(); };
    hooks.offerBreath = [] { BreathCenter::shared().offer(); };
    // This desktop has no reminders store to read or complete, so sessions start without a task.
    hooks.remindersOn = [] { return false; };
    hooks.todayTodos = [](double, bool, std::function<void(std::vector<FocusTask>)> done) { done({}); };
    hooks.completeReminder = [](const std::string&) { return false; };
    hooks.checkProgress = [] {};
    return hooks;
}

}  // namespace kettlemoor
