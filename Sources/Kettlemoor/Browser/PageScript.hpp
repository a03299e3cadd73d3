#pragma once

#include <string_view>

namespace kettlemoor {

// The source of the agent's page script (PageScript.js), built into the program.
std::string_view pageScript();

}  // namespace kettlemoor
