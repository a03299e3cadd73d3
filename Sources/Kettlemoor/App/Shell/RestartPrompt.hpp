#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDBusMessage>

class QMessageBox;

namespace kettlemoor {

// The question asked before the machine is restarted: "재시동" is the first and default button.
std::unique_ptr<QMessageBox> makeRestartPrompt();

// Where a restart is asked for, each call giving the D-Bus reply: the desktop session, which lets
// running applications ask about unsaved work, then logind, which may ask for authorisation.
struct RestartRoutes {
    std::function<QDBusMessage()> session;
    std::function<QDBusMessage()> logind;
    static RestartRoutes system();
};

// Asks the session, then logind when the session does not take it. Nothing when one of them took
// the request, else logind's answer.
std::optional<std::string> requestRestart(const RestartRoutes& routes = RestartRoutes::system());

// The note that the restart was refused, with the refusal.
std::unique_ptr<QMessageBox> makeRestartFailure(const std::string& answer);

}  // namespace kettlemoor
