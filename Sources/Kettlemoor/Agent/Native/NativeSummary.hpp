#pragma once

#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

// The lines that tell the owner what a calendar or reminder act did, in the program's language
// and the system's time zone.
namespace kettlemoor::NativeSummary {

// "M월 d일 (E) a h:mm", or "MMM d (E) h:mm a" in English.
std::string when(AgentDate date);
// Start and end joined by "~"; on one day the end is only its time, with the AM/PM word only when
// the span crosses noon.
std::string span(AgentDate start, AgentDate end);
std::string eventAdded(const EventDraft& event);
std::string reminderAdded(const ReminderDraft& reminder);
std::string reminderDone(std::string_view title);

}  // namespace kettlemoor::NativeSummary
