#pragma once

#include <string>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"

namespace kettlemoor::PhonePushes {

// Pushes the line to the phone when the phone switch is on and the user chose the event; a push
// that fails is dropped, as the character said the line on the desktop already.
void pushIfChosen(PhoneEvent event, const std::string& line);

}  // namespace kettlemoor::PhonePushes
