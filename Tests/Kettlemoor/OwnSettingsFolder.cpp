// The cases write the program's settings through its shared stores. Each test process keeps them
// in a settings folder of its own, made afresh: the user's own settings stay as they are, and the
// processes that run side by side never read what another one wrote.
#include <stdlib.h>

#include "Support/TempFolder.hpp"

namespace {

struct OwnSettingsFolder {
    OwnSettingsFolder() {
        if (!folder.path().empty()) ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    }
    // Made before main, so removed only after the stores made during the cases have gone.
    testsupport::TempFolder folder{"kettlemoor-tests-settings"};
};

const OwnSettingsFolder ownSettingsFolder;

}  // namespace
