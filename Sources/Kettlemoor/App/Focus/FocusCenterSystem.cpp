/*
 * Connects the focus timer to the running app. The shared center gets its settings store, main
 * queue and hooks here; each hook is a small callable that forwards to one of the app's shared
 * services. The lambdas capture no service and look it up when they run, so building the hooks
 * creates none of the bubbles, the calendar link or the breathing break. Reminder results come
 * back through the `done` callbacks the caller passes in.
 */
#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Focus/FocusChime.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"

namespace kettlemoor {

FocusCenter& FocusCenter::shared() {
    // Built by the first call and kept until the program exits, so every caller shares one
    // session.
    static FocusCenter center(AppDefaults::store(), platform::MainQueue::shared(), systemHooks());
    return center;
}

FocusCenter::Hooks FocusCenter::systemHooks() {
    Hooks hooks;
    hooks.persona = [] { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); };
    hooks.say = [](const std::string& text, std::optional<PoseCard> card) {
        SpeechOptions options;
        options.card = card;
        // The anchor is chosen anew for each line, so speech follows whether the buddy has a head
        // at that moment.
        options.anchor = friendSpeaker();
        SpeechBubbleCenter::shared().say(text, SpeechSource::system, std::move(options));
    };
    hooks.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    hooks.friendSounds = [] { return AppSettings::shared().friendSounds.get(); };
    hooks.chime = FocusChime::play;
    hooks.showBubble = [] { FocusBubble::shared().show(); };
    hooks.hideBubble = [] { FocusBubble::shared().hide(); };
    hooks.offerBreath = [] { BreathCenter::shared().offer(); };
    hooks.remindersOn = [] { return AssistantSettings::shared().reminders.get(); };
    hooks.todayTodos = [](double now, bool enabled, std::function<void(std::vector<FocusTask>)> done) {
        // The reminders are read inside the ready callback. It holds its own copies of now,
        // enabled and done, so it can run after this hook has returned.
        CalendarLink::shared().ready(now, [now, enabled, done = std::move(done)] {
            std::vector<FocusTask> tasks;
            // Each task carries its reminder's id, which completeTask() needs to complete that
            // reminder.
            for (auto& todo : CalendarLink::shared().todayTodos(now, enabled)) tasks.push_back({todo.id, todo.title});
            done(std::move(tasks));
        });
    };
    hooks.completeReminder = [](const std::string& id, std::function<void(bool)> done) {
        CalendarLink::shared().complete(id, std::move(done));
    };
    hooks.checkProgress = [] { AssistantCenter::shared().checkProgress(); };
    return hooks;
}

}  // namespace kettlemoor
