#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/Text/Localization.hpp"

// The user's own AI writing the line the character says first: what it is asked, and what of its
// reply may be said. The happening reaches the AI as the set line it would have been told with, so
// the AI's line carries the same facts in the character's own words.
namespace kettlemoor::NudgeWriter {

// One call to the user's AI with instructions and a prompt; blocks.
using Ask = std::function<ChatReply(const std::string& instructions, const std::string& prompt)>;

// Seconds the AI may take before the set line is said instead.
inline constexpr double timeLimit = 20;
// The longest line said, in characters.
inline constexpr int longestLine = 120;

std::string instructions(const tessel::Persona& persona, tessel::Language language);
std::string prompt(std::string_view setLine, double now, tessel::Language language);

// The AI's reply as the line to say: tidied like a chat answer, and only when it keeps every
// number of the set line; none for a reply that cannot be said.
std::optional<std::string> line(std::string_view reply, std::string_view setLine, const tessel::Persona& persona);

// Asks for the line of the happening the set line tells of; none when the AI failed, took too
// long or wrote nothing that may be said. Blocks.
std::optional<std::string> write(const Ask& ask, const tessel::Persona& persona, tessel::Language language,
                                 std::string_view setLine, double now);

}  // namespace kettlemoor::NudgeWriter
