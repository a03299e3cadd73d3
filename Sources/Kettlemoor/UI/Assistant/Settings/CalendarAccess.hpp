#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"

namespace kettlemoor {

// How the integrations panel asks for access to the calendar or the reminders: the calendar link,
// or a test's answers.
struct CalendarAccess {
    // Whether asking may bring up a prompt of the system: nothing is decided yet and the program
    // is able to ask.
    std::function<bool(CalendarEntity)> mayPrompt;
    // None when access is there or was just granted, else the note for the user; answered later,
    // on the main thread.
    std::function<void(CalendarEntity, std::function<void(std::optional<std::string> note)>)> request;

    // Through the program's calendar link.
    static CalendarAccess live();
};

}  // namespace kettlemoor
