#pragma once

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor::SetupFile {

// The refusal of imported settings that would leave the settings store needing more than it can
// keep: it says how much that would be and names the imported settings that each take a tenth of
// what the store keeps or more, the biggest first.
Problem settingsTooBig(const Settings& imported, platform::SettingsStore::Room room);

}  // namespace kettlemoor::SetupFile
