#pragma once

#include <optional>
#include <string>
#include <string_view>

// The airports the agent knows by their IATA codes, each with its Korean name: the Korean
// airports first, then those abroad (the names say which airport a code is).
namespace kettlemoor::Airports {

// Whether the table holds the code as written (upper case), as the content guards ask.
bool known(std::string_view code);
// The Korean name of a code in any case ("icn" gives "인천"); none for a code the table lacks.
std::optional<std::string> name(std::string_view code);
// Whether the code (in any case) is one of the Korean airports.
bool domestic(std::string_view code);
// The text lower-cased with every white-space character removed, the form names are matched in.
std::string normalize(std::string_view text);

}  // namespace kettlemoor::Airports
