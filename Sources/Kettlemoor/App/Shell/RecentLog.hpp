#pragma once

class QWidget;

namespace kettlemoor::RecentLog {

// Opens the collected-talk window, or brings it forward: the window is made once and kept, so a
// closed window comes back with its composer text. While it is open it watches the remote meet.
void open();

// The window, once it was opened.
QWidget* window();

}  // namespace kettlemoor::RecentLog
