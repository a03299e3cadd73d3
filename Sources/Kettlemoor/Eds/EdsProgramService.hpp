#pragma once

#include "Kettlemoor/Agent/Native/EdsModule.hpp"

namespace kettlemoor::eds {

// The program's service over the shared session, calendar and address books: what
// kettlemoor-eds.so fills in, and what the programs that link this layer install.
EdsService programService();

}  // namespace kettlemoor::eds
