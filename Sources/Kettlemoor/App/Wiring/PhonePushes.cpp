/*
 * Passes a nudge's line to the phone only when both the phone switch and the event's own choice
 * allow it, and ignores the result of sending.
 */
#include "Kettlemoor/App/Wiring/PhonePushes.hpp"

#include <optional>

#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::PhonePushes {

void pushIfChosen(PhoneEvent event, const std::string& line) {
    const AssistantSettings& a = AssistantSettings::shared();
    if (!a.phone.get() || !a.phoneEvents.get().contains(event)) return;
    Phone::send(tessel::L("브램블윅"), line, a, [](std::optional<std::string>) {});
}

}  // namespace kettlemoor::PhonePushes
