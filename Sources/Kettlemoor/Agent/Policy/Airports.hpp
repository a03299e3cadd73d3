#pragma once

#include <optional>
#include <string>
#include <string_view>

// The airports the agent knows by their IATA codes, each with its Korean name: the Korean
// airports first, then those abroad.
namespace kettlemoor::Airports {

// The name of a code in any case ("icn" gives "인천"); none for a code not in the table.
std::optional<std::string> name(std::string_view code);

// Whether the table holds the code as written (upper case), as the content guards ask.
bool known(std::string_view code);

}  // namespace kettlemoor::Airports
