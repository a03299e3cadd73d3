#pragma once

#include <optional>
#include <string>
#include <vector>

// The small modal questions of the friend features: a time limit and one safe button.
namespace kettlemoor::SocialAlerts {

// The response of the first button; the next buttons count on from it.
inline constexpr int firstButton = 1000;

// Asks with the title as the message and the text below it, the buttons in order, and answers the
// response of the button chosen. With a safe button (an index into buttons), only that button
// takes Return and none takes Escape; otherwise the first button takes Return. When the time
// limit passes the response is the last button's. Needs the running application object.
int ask(const std::string& title, const std::string& text, const std::vector<std::string>& buttons, double timeout,
        std::optional<int> safe);

// Whether the scripted social test run answers the friend features' questions itself: only inside
// a settings suite of its own, never in the user's own settings, where a real peer may be asking.
bool testRunAnswers();

// The pairing question's title and text.
std::string pairTitle(const std::string& name);
std::string pairText(const std::string& check);

// Whether to pair with the machine named name, whose check number the user compares with the one
// on the other machine. Declined by Return and after 120 seconds. During the scripted social test
// run in a settings suite of its own nothing is shown: the check is printed on standard error and
// the answer is yes.
bool confirmPair(const std::string& name, const std::string& check);

}  // namespace kettlemoor::SocialAlerts
