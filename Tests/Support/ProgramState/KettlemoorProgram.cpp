// The state compared around each case of a program over the program's own layer.
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/ProgramState/KettlemoorReaders.hpp"
#include "Support/ProgramState/PlatformReaders.hpp"

namespace testsupport {

std::vector<StateReader> programStateReaders() {
    return {readEnvironment, readWorkingFolder, readProgramEnd,     readMainQueue,
            readSettingsSuite, readSettingsStore, readFeatureSwitches};
}

// Program-wide objects keep the main queue they were made with, so every case starts with the one
// that outlives them all. The shared settings are made over the user's own store, as the program
// makes them when it starts: each writes its first-start values there once, so they are in place
// before the first case rather than written during whichever case reaches them first.
void settleProgramState() {
    installLastingQueue();
    kettlemoor::AppSettings::shared();
    kettlemoor::AssistantSettings::shared();
    kettlemoor::BYOStore::shared();
}

}  // namespace testsupport
