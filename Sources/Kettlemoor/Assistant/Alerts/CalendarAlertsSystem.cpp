/*
 * Builds the shared calendar alerts over the live settings, calendar store and main queue, and
 * says their lines through the speech bubble. The persona's politeness is looked up at each call,
 * so a changed character or voice counts from the next line.
 */
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Assistant/Alerts/CalendarAlerts.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {

CalendarAlerts& CalendarAlerts::shared() {
    static CalendarAlerts alerts(
        AssistantSettings::shared(), CalendarLink::shared().store(), platform::MainQueue::shared(),
        {.polite =
             [] {
                 return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()).style ==
                        tessel::PersonaStyle::polite;
             },
         // Held until the event starts, pointing at the character, which shows its special motion.
         .say = [](const std::string& line, double seconds) {
             SpeechOptions options;
             options.aloud = true;
             options.repeats = true;  // each lead is said once already
             options.hold = true;
             // The seconds left until the start: 600 for an event ten minutes away.
             options.seconds = seconds;
             options.closable = true;
             options.card = PoseCard::proud;
             options.anchor = friendSpeaker();
             // The motion follows only a line that the bubble centre took, so a refused alert
             // brings no motion.
             if (SpeechBubbleCenter::shared().say(line, SpeechSource::assistant, std::move(options)))
                 DesktopKit::celebrate().emit(PoseCard::proud);
         }});
    return alerts;
}

}  // namespace kettlemoor
