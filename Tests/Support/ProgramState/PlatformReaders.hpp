#pragma once

#include "Support/ProgramState/ProgramState.hpp"

namespace testsupport {

// The platform layer's program-wide state: whether the program's end has begun, which main queue
// is installed, the settings suite in use.
void readProgramEnd(ProgramState& into);
void readMainQueue(ProgramState& into);
void readSettingsSuite(ProgramState& into);

}  // namespace testsupport
