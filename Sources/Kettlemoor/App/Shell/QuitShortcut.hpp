#pragma once

#include <functional>

class QKeyEvent;

namespace kettlemoor {

// "종료 Ctrl+Q": the keys quit the program from any of its windows (the dashboard, a page, a dialog),
// the way the tray's "종료" does.
namespace QuitShortcut {

// Whether a key press is Ctrl+Q.
bool isQuit(const QKeyEvent& event);

// From now on, for the life of the program, Ctrl+Q in any of its windows calls quit.
void install(std::function<void()> quit);

}  // namespace QuitShortcut
}  // namespace kettlemoor
