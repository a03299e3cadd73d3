// The state compared around each case of a program over the platform layer.
#include "Support/ProgramState/PlatformReaders.hpp"
#include "Support/LastingQueue.hpp"

namespace testsupport {

std::vector<StateReader> programStateReaders() {
    return {readEnvironment, readWorkingFolder, readProgramEnd, readMainQueue, readSettingsSuite};
}

// Program-wide objects keep the main queue they were made with, so every case starts with the one
// that outlives them all.
void settleProgramState() { installLastingQueue(); }

}  // namespace testsupport
