/*
 * Answers the version query by asking RunningProgram::current() on every call.
 */
#include "Kettlemoor/Services/Apps/AppInfo.hpp"

#include "Kettlemoor/Services/Apps/RunningProgram.hpp"

namespace kettlemoor {

std::string AppInfo::version() { return RunningProgram::current().version; }

}  // namespace kettlemoor
