#pragma once

namespace platform {

// Ends the program as every quit does (the tray's "종료", Ctrl+Q, SIGTERM, the lost display, a
// relaunch): the end is marked first, then the application's event loop is told to leave.
void quitProgram();

}  // namespace platform
