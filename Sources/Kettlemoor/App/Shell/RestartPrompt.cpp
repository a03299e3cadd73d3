/*
 * Asks the user to confirm a restart, then requests it over D-Bus, first from the desktop session
 * and then from logind. The question runs on the main thread, the blocking requests on a thread of
 * their own. If both routes fail, the reason is posted back to the main queue and shown in a
 * second box.
 */
#include "Kettlemoor/App/Shell/RestartPrompt.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QPushButton>

#include <thread>

#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "Platform/BlockingCall.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// logind waits while the user answers its authorisation dialog.
constexpr int logindTimeout = 120'000;

// Blocks until the reply or the timeout, so it must not run on the UI thread. A timeout of -1
// means the D-Bus default; failures come back as an ErrorMessage reply, not as an exception.
QDBusMessage askReboot(const char* service, const char* path, const char* interface, QDBusConnection bus,
                  const QList<QVariant>& arguments, int timeout = -1) {
    platform::BlockingCall::expectOffUiThread("restart request over D-Bus");
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, "Reboot");
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeout);
}

}  // namespace

std::unique_ptr<QMessageBox> makeRestartPrompt() {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::NoIcon);
    box->setText(qt(tessel::L("컴퓨터를 재시동할까요?")));
    box->setInformativeText(qt(tessel::L("켜진 앱에 저장 안 한 문서가 있으면 앱이 저장할지 물어봐요. 답하지 않으면 재시동이 "
                                         "멈춰요. 진행 중인 작업을 먼저 확인해 주세요.")));
    QPushButton* restart = box->addButton(qt(tessel::L("재시동")), QMessageBox::AcceptRole);
    box->addButton(qt(tessel::L("취소")), QMessageBox::RejectRole);
    box->setDefaultButton(restart);
    return box;
}

RestartRoutes RestartRoutes::system() {
    return {
        [] {
            return askReboot("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                        QDBusConnection::sessionBus(), {});
        },
        [] {
            // The single argument is logind's interactive flag: true lets it ask the user for
            // authorisation, which is why this call gets 120,000 ms, two minutes, instead of the
            // default.
            return askReboot("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                        QDBusConnection::systemBus(), {true}, logindTimeout);
        },
    };
}

std::optional<std::string> requestRestart(const RestartRoutes& routes) {
    // Any reply but an error counts as accepted. A desktop without this session service answers
    // with an error too, and so falls through to logind; the session's own error is not reported.
    if (routes.session().type() != QDBusMessage::ErrorMessage) return std::nullopt;
    const QDBusMessage answer = routes.logind();
    if (answer.type() != QDBusMessage::ErrorMessage) return std::nullopt;
    // An error may come without a text; its D-Bus name is used then.
    const QString why = answer.errorMessage().isEmpty() ? answer.errorName() : answer.errorMessage();
    return why.toStdString();
}

std::unique_ptr<QMessageBox> makeRestartFailure(const std::string& answer) {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Warning);
    box->setText(qt(tessel::L("재시동하지 못했어요")));
    box->setInformativeText(QString::fromStdString(answer));
    box->addButton(qt(tessel::L("확인")), QMessageBox::AcceptRole);
    return box;
}

void RestartAdvice::confirmAndRestart() {
    const auto box = makeRestartPrompt();
    box->activateWindow();
    box->exec();
    // The role is compared because exec() returns no standard button value for custom buttons.
    // Cancelling or closing the box ends here.
    if (box->buttonRole(box->clickedButton()) != QMessageBox::AcceptRole) return;
    // The session waits while applications ask about unsaved work, logind while the user answers
    // its authorisation: the answer is awaited off the main thread, which shows a refusal.
    std::thread([claim = platform::ProgramEnd::claim()]() mutable {
        // The claim is taken before the thread starts and held until the request is over and any
        // refusal is posted. Once the program has begun to end, the refusal is dropped.
        if (auto refusal = requestRestart(); refusal && !platform::ProgramEnd::begun()) {
            platform::MainQueue::shared().post([answer = std::move(*refusal)] {
                // The box is made inside the posted call because Qt widgets may only be created on
                // the main thread.
                const auto failure = makeRestartFailure(answer);
                failure->activateWindow();
                failure->exec();
            });
        }
        claim.release();
    }).detach();
}

}  // namespace kettlemoor
