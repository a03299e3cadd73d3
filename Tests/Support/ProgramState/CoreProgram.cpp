// The state compared around each case of a program below the platform layer: the process's own
// environment and folder.
#include "Support/ProgramState/ProgramState.hpp"

namespace testsupport {

std::vector<StateReader> programStateReaders() { return {readEnvironment, readWorkingFolder}; }

void settleProgramState() {}

}  // namespace testsupport
