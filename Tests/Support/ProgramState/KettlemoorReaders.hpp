#pragma once

#include "Support/ProgramState/ProgramState.hpp"

namespace testsupport {

// The program's own program-wide state: the settings store installed and every key in it, and the
// switches and hooks that screenshot runs and tests set on the features' classes.
void readSettingsStore(ProgramState& into);
void readFeatureSwitches(ProgramState& into);

}  // namespace testsupport
