#pragma once

#include <string_view>

#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// Moves the value stored under key to key + ".corrupt" (".corrupt-2" and on when that name
// is taken, never over an earlier copy) and removes key, so that a stored value this version
// cannot read is not lost to the next write. Nothing happens when key holds nothing.
void keepAside(platform::SettingsStore& store, std::string_view key);

}  // namespace kettlemoor
