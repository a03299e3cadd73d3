#pragma once

#include <memory>

class QMessageBox;

namespace kettlemoor {

// The question asked before the machine is restarted: "재시동" is the first and default button.
std::unique_ptr<QMessageBox> makeRestartPrompt();

// Asks the desktop session to restart, so running applications can ask about unsaved work; when
// no session manager answers, logind is asked (it may ask for authorisation). Errors are ignored:
// the machine then simply keeps running.
void requestRestart();

}  // namespace kettlemoor
