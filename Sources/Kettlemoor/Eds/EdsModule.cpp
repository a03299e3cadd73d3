// The entry points of kettlemoor-eds.so, the module that holds Evolution Data Server's clients
// (see Agent/Native/EdsModule).
#include "Kettlemoor/Eds/EdsProgramService.hpp"

const char* kettlemoor_eds_version() { return BW_MODULE_VERSION; }

void kettlemoor_eds_fill(kettlemoor::EdsService* service) { *service = kettlemoor::eds::programService(); }
