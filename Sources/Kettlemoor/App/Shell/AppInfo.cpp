/*
 * Gives the version that the running program reports about itself.
 */
#include "Kettlemoor/App/Shell/AppInfo.hpp"

#include "Kettlemoor/Updates/Release/RunningProgram.hpp"

namespace kettlemoor {

std::string AppInfo::version() { return RunningProgram::current().version; }

}  // namespace kettlemoor
