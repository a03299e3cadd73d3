#pragma once

#include <string>

#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"

namespace kettlemoor {

// A line as the screenshot runs show it: a bubble with its tail up, tinted with the running
// season's bubble colour (read afresh for every bubble), untinted outside a season.
SpeechBubbleView sampleBubble(std::string text);

}  // namespace kettlemoor
