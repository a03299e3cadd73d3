// What remote help reaches of the desktop: its alerts, the probe of the display's VNC port, the
// desktop's sharing settings and its vnc handler.
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "Kettlemoor/App/SocialMenu/RemoteHelpDesk.hpp"

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"
#include "Kettlemoor/Social/RemoteHelp/VncAddress.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

constexpr double kConsentSeconds = 60;
constexpr double kGuideSeconds = 120;
constexpr int kProbeMilliseconds = 1000;

QString qt(const std::string& text) { return QString::fromStdString(text); }

void say(const std::string& text) {
    SpeechOptions options;
    options.repeats = true;
    SpeechBubbleCenter::shared().say(text, SpeechSource::system, options);
}

// The port a VNC server of this X display listens on.
int vncPort() {
    const char* display = std::getenv("DISPLAY");
    return VncAddress::displayPort(display ? display : "");
}

void probe(std::function<void(bool)> answered) {
    auto* socket = new QTcpSocket();
    auto done = std::make_shared<bool>(false);
    auto decide = [socket, done, answered = std::move(answered)](bool on) {
        if (*done) return;
        *done = true;
        socket->abort();
        socket->deleteLater();
        answered(on);
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [decide] { decide(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [decide] { decide(false); });
    QTimer::singleShot(kProbeMilliseconds, socket, [decide] { decide(false); });
    socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(vncPort()));
}

// The desktop's own sharing settings (GNOME's), or how to switch a VNC server on without them.
void openSharingSettings() {
    const QString settings = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (!settings.isEmpty() && QProcess::startDetached(settings, {QStringLiteral("sharing")})) return;
    say(L("이 데스크톱에는 화면 공유 설정이 없어요. x11vnc 같은 VNC 서버를 이 화면에서 켜 주세요."));
}

void guide(std::function<void()> again) {
    const int pressed = SocialAlerts::ask(
        L("화면 공유가 꺼져 있어요"),
        L("설정 > 공유 > 화면 공유(원격 데스크톱)를 켜 주세요. 켠 다음 다시 보내기를 누르면 친구 컴퓨터에서 열려요."),
        {L("설정 열기"), L("다시 보내기"), L("닫기")}, kGuideSeconds, std::nullopt);
    if (pressed == SocialAlerts::firstButton) {
        openSharingSettings();
        QTimer::singleShot(1000, [again = std::move(again)] { guide(again); });
    } else if (pressed == SocialAlerts::firstButton + 1) {
        again();
    }
}

}  // namespace

std::optional<std::string> RemoteHelpDesk::sentLine(const SocialMessage& message) {
    const auto* answer = message.as<SocialMessage::RemoteAnswer>();
    if (!answer) return std::nullopt;
    return "remote reply screenSharingOn=" + SocialQALines::flag(answer->screenSharingOn);
}

RemoteHelp& RemoteHelp::shared() {
    static RemoteHelp help({
        .queue = platform::MainQueue::shared(),
        .available = [] {
            return SocialQA::active || plugins::isInstalled(PluginID::remoteHelp) ||
                   PluginCenter::shared().open.get().contains(PluginID::remoteHelp);
        },
        .switchedOn = [] { return SocialBus::shared().defaults().booleanReading("social.remoteHelp"); },
        .online = [](const std::string& id) { return SocialBus::shared().online.get().contains(id); },
        .send =
            [](const SocialMessage& message, const std::string& to) {
                SocialBus::shared().send(message, to);
                if (!SocialQA::active) return;
                if (const auto line = RemoteHelpDesk::sentLine(message)) SocialQALines::say(*line);
            },
        .nickname = [](const std::string& id) -> std::optional<std::string> {
            const auto known = SocialBus::shared().findFriend(id);
            if (!known) return std::nullopt;
            return known->nickname;
        },
        .say = say,
        .consent =
            [](const std::string& title, const std::string& text, std::function<void(bool)> answered) {
                if (SocialAlerts::testRunAnswers()) return answered(SocialQARun::record().decide("remote"));
                answered(SocialAlerts::ask(title, text, {L("수락"), L("거절")}, kConsentSeconds, 1) ==
                         SocialAlerts::firstButton);
            },
        .probe = probe,
        .guide = guide,
        .remoteHost = [](const std::string& id) -> std::optional<std::string> {
            const auto node = SocialBus::shared().node();
            return node ? node->remoteHost(id) : std::nullopt;
        },
        .open = [](const std::string& url) {
            // The test run opens no viewer on the shared desktop.
            if (SocialQA::active) return SocialQALines::say("remote would open " + url);
            if (!QProcess::startDetached(QStringLiteral("xdg-open"), {qt(url)}))
                say(L("화면 공유를 여는 프로그램이 없어요. VNC 보기 프로그램(Remmina 등)을 설치해 주세요."));
        },
    });
    return help;
}

}  // namespace kettlemoor
