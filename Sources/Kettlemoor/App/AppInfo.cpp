/*
 * Answers the version from the running program's own record at each call.
 */
#include "Kettlemoor/App/AppInfo.hpp"

#include "Kettlemoor/Updates/RunningProgram.hpp"

namespace kettlemoor {

std::string AppInfo::version() { return RunningProgram::current().version; }

}  // namespace kettlemoor
