#pragma once

#include <string>

#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"

namespace kettlemoor {

// The modal question before a login item is turned off; true only for "끄기".
bool askToDisable(const LaunchAgent& agent, const std::string& home);

}  // namespace kettlemoor
