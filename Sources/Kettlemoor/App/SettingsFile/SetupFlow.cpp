#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"
#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "Platform/qt/ProgramQuit.hpp"

namespace kettlemoor::SetupFlow {
namespace {

namespace fs = std::filesystem;
using tessel::L;

QString qt(const std::string& text) { return QString::fromStdString(text); }
fs::path localPath(const QString& path) { return fs::path(path.toStdString()); }

QString nameFilter() { return qt(L("브램블윅 설정 파일") + " (*." + std::string(SetupFile::ext) + ")"); }

// A test run logs what each box says, as it logs the bubbles.
void logShown(const std::string& title, const std::string& text) {
    if (HotspotPanel::qaLog) HotspotPanel::qaLog("box shown " + title + " · " + text);
}

void raise(QWidget& window) {
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.raise();
    window.activateWindow();
}

void alert(const std::string& title, const std::string& text, const std::string& button) {
    QMessageBox box;
    box.setWindowTitle(qt(L("브램블윅")));
    box.setText(qt(title));
    box.setInformativeText(qt(text));
    if (button.empty()) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        box.setDefaultButton(box.addButton(qt(button), QMessageBox::AcceptRole));
    }
    logShown(title, text);
    raise(box);
    box.exec();
}

bool confirm(const std::string& title, const std::string& text, const std::string& accept, const std::string& cancel) {
    QMessageBox box;
    box.setWindowTitle(qt(L("브램블윅")));
    box.setText(qt(title));
    box.setInformativeText(qt(text));
    QPushButton* yes = box.addButton(qt(accept), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(qt(cancel), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    logShown(title, text);
    raise(box);
    box.exec();
    return box.clickedButton() == yes;
}

const Dialogs& qtDialogs() {
    static const Dialogs dialogs{confirm, alert};
    return dialogs;
}

// The visible frames of the screens, the primary first, in global points with y up from the
// bottom of the primary screen, the way window positions are stored.
std::vector<SetupFile::Rect> visibleFrames() {
    std::vector<SetupFile::Rect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return frames;
    const QRect origin = primary->geometry();
    auto screens = QGuiApplication::screens();
    std::stable_partition(screens.begin(), screens.end(), [primary](const QScreen* s) { return s == primary; });
    for (const QScreen* screen : screens) {
        const QRect r = screen->availableGeometry();
        frames.push_back({double(r.x() - origin.x()), double(origin.y() + origin.height() - (r.y() + r.height())),
                          double(r.width()), double(r.height())});
    }
    return frames;
}

}  // namespace

std::string exportedLine(int characters) {
    if (characters == 0) return L("내 설정을 꼭꼭 담았어요!");
    return L("내 설정을 꼭꼭 담았어요! 캐릭터 %d개도 같이 챙겼어요.", characters);
}

ImportOutcome runImport(const fs::path& file, const Target& target, const Dialogs& dialogs) {
    std::optional<SetupFile::Staged> staged;
    try {
        staged = SetupFile::inspect(file, SetupFile::maxBytes, target.dirs.root);
    } catch (const std::exception& problem) {
        dialogs.alert(L("가져올 수 없는 파일이에요"), problem.what(), "");
        return ImportOutcome::refused;
    }
    const std::string question =
        L("캐릭터 팩 %d개, 내 캐릭터 %d개, 설정 %d가지로 바뀌어요. 지금 상태는 백업해 두고, 끝나면 앱을 다시 시작해요.",
          staged->packs, staged->characters, static_cast<int>(staged->settings.size()));
    if (!dialogs.confirm(L("이 컴퓨터의 브램블윅을 이 파일대로 바꿀까요?"), question, L("가져오기"), L("취소"))) {
        std::error_code ignored;
        fs::remove_all(staged->temp, ignored);
        return ImportOutcome::cancelled;
    }
    try {
        SetupFile::install(*staged, target.store, target.dirs, target.screens, target.now);
    } catch (const std::exception& failure) {
        std::error_code ignored;
        fs::remove_all(staged->temp, ignored);
        dialogs.alert(L("가져오지 못했어요"), failure.what(), "");
        return ImportOutcome::failed;
    }
    SetupFile::replaced = true;
    dialogs.alert(L("다 가져왔어요!"), L("다시 시작하면 그 컴퓨터의 브램블윅 그대로예요."), L("다시 시작"));
    return ImportOutcome::imported;
}

void confirmAndImport(const fs::path& file) {
    const auto store = AppDefaults::store();
    const Target target{*store, SetupFile::Dirs::app(), visibleFrames(), platform::SystemClock::shared().now()};
    if (runImport(file, target, qtDialogs()) == ImportOutcome::imported) relaunch();
}

void exportPicked() {
    QFileDialog panel;
    panel.setWindowTitle(qt(L("다른 컴퓨터로 옮길 내 설정 파일을 저장해요")));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(nameFilter());
    panel.setDefaultSuffix(qt(std::string(SetupFile::ext)));
    panel.setDirectory(QDir::home());
    panel.selectFile(qt(L("내 브램블윅") + "." + std::string(SetupFile::ext)));
    raise(panel);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    const fs::path file = localPath(panel.selectedFiles().front());
    const auto store = AppDefaults::store();
    try {
        const auto result = SetupFile::exportTo(file, *store, SetupFile::Dirs::app(),
                                                platform::SystemClock::shared().now(), SetupFile::maxBytes);
        SpeechOptions spoken;
        spoken.aloud = true;
        SpeechBubbleCenter::shared().say(exportedLine(result.packs + result.characters), "system", spoken);
    } catch (const std::exception& failure) {
        alert(L("내보내지 못했어요"), failure.what(), "");
    }
}

void importPicked() {
    QFileDialog panel;
    panel.setWindowTitle(qt(L("가져올 내 설정 파일(.bramblewick)을 골라 주세요")));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(nameFilter());
    panel.setDirectory(QDir::home());
    raise(panel);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    confirmAndImport(localPath(panel.selectedFiles().front()));
}

void showBackups() {
    const auto found = SetupFile::backups(SetupFile::Dirs::app().backups());
    if (found.empty()) {
        alert(L("아직 백업이 없어요"), L("설정을 가져올 때마다 그 전 상태가 백업으로 남아요."), "");
        return;
    }
    const QString newest = QUrl::fromLocalFile(qt(found.back().string())).toString();
    QDBusInterface fileManager("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                               "org.freedesktop.FileManager1", QDBusConnection::sessionBus());
    const QDBusMessage reply = fileManager.call("ShowItems", QStringList{newest}, QString());
    if (reply.type() == QDBusMessage::ErrorMessage) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(qt(found.back().parent_path().string())));
    }
}

void relaunch() {
    // The new instance reads the settings file at once, so the imported settings go to disk first.
    platform::FileSettingsStore::flushAll();
    SetupHandOff::stopListening();
    QStringList arguments;
    for (const auto& argument : RelaunchArguments::get()) arguments << qt(argument);
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        alert(L("다시 시작하지 못했어요"), L("가져온 설정은 저장됐어요. 브램블윅을 직접 다시 열어 주세요."), "");
    }
    platform::quitProgram();
}

}  // namespace kettlemoor::SetupFlow
