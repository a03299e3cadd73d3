#pragma once

#include <string_view>

// The airports the agent knows by their IATA codes, each with its Korean name: the Korean
// airports first, then those abroad (the names say which airport a code is).
namespace kettlemoor::Airports {

// Whether the table holds the code as written (upper case), as the content guards ask.
bool known(std::string_view code);

}  // namespace kettlemoor::Airports
