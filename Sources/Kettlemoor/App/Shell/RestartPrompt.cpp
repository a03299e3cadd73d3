#include "Kettlemoor/App/Shell/RestartPrompt.hpp"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QMessageBox>
#include <QPushButton>

#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

QString text(const char* korean) { return QString::fromStdString(tessel::L(korean)); }

bool askSessionManager() {
    QDBusInterface session("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                           QDBusConnection::sessionBus());
    if (!session.isValid()) return false;
    const QDBusMessage reply = session.call("Reboot");
    return reply.type() != QDBusMessage::ErrorMessage;
}

void askLogind() {
    QDBusInterface logind("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                          QDBusConnection::systemBus());
    if (logind.isValid()) logind.call("Reboot", true);
}

}  // namespace

std::unique_ptr<QMessageBox> makeRestartPrompt() {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::NoIcon);
    box->setText(text("맥을 재시동할까요?"));
    box->setInformativeText(text("켜진 앱에 저장 안 한 문서가 있으면 앱이 저장할지 물어봐요. 답하지 않으면 재시동이 "
                                 "멈춰요. 진행 중인 작업을 먼저 확인해 주세요."));
    QPushButton* restart = box->addButton(text("재시동"), QMessageBox::AcceptRole);
    box->addButton(text("취소"), QMessageBox::RejectRole);
    box->setDefaultButton(restart);
    return box;
}

void requestRestart() {
    if (!askSessionManager()) askLogind();
}

void RestartAdvice::confirmAndRestart() {
    const auto box = makeRestartPrompt();
    box->activateWindow();
    box->exec();
    if (box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole) requestRestart();
}

}  // namespace kettlemoor
