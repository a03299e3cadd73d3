#include "Kettlemoor/main/ProgramSeams.hpp"

namespace {

// The test program's rooms are given what the program's are, before any case runs.
[[maybe_unused]] const bool programSeamsGiven = (kettlemoor::installProgramSeams(), true);

}  // namespace
