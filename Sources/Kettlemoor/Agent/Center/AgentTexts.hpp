#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

// Korean wording the agent's prompts need.
namespace kettlemoor::AgentTexts {

// The form of a particle that fits the word's last syllable (after closing punctuation): the first
// after a final consonant, the second otherwise; a final digit counts by its Korean reading.
std::string particle(std::string_view word, std::string_view afterConsonant, std::string_view otherwise);

// The date and time as one line in the program's locale (year, month, day, weekday, hour, minute).
std::string nowLine(AgentDate date);

// A whole decimal number: an optional "+" or "-", then digits only, within 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text);

}  // namespace kettlemoor::AgentTexts
