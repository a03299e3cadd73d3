#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"

// Korean wording the agent's prompts need.
namespace kettlemoor::AgentTexts {

// The date and time as one line in the program's locale (year, month, day, weekday, hour, minute).
std::string nowLine(AgentDate date);

// A whole decimal number: an optional "+" or "-", then digits only, within 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text);

}  // namespace kettlemoor::AgentTexts
