#pragma once

#include <iosfwd>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor::BrowserProbe {

// --agent-browse <url> [--out <file>]: opens the page in an off-screen agent browser and prints
// what the agent would be shown. Returns the exit status; ends the process itself with 3 when no
// result came within 35 s.
int run(const Arguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace kettlemoor::BrowserProbe
