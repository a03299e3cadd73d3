#include "Kettlemoor/Services/Apps/AppInfo.hpp"

#include "Kettlemoor/Updates/Release/RunningProgram.hpp"

namespace kettlemoor {

std::string AppInfo::version() { return RunningProgram::current().version; }

}  // namespace kettlemoor
