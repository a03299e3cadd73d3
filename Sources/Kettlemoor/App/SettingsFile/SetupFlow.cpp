/*
 * Runs the dialogs around exporting, importing and listing backups on the main thread, and
 * restarts the program after an import. An export finishes inside its own call, ending in a spoken
 * line or an alert. An import only picks a path here. The shared importer then reads it on a
 * worker, calls back for the confirm and alert boxes, and reports an outcome, of which only a
 * successful import leads to relaunch. The boxes block in exec, so code after them runs once the
 * user has answered.
 */
#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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
#include "Kettlemoor/App/SettingsFile/SetupImports.hpp"
#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "Platform/qt/ProgramQuit.hpp"

namespace kettlemoor::SetupFlow {
namespace {

namespace fs = std::filesystem;
using tessel::L;

QString qt(const std::string& text) { return QString::fromStdString(text); }
fs::path localPath(const QString& path) { return fs::path(path.toStdString()); }

// The extension constant carries no dot, so the pattern adds "*." itself, and the default file
// name below adds ".". Qt takes the pattern from the parentheses.
QString nameFilter() { return qt(L("브램블윅 설정 파일") + " (*." + std::string(SetupFile::ext) + ")"); }

// A test run logs what each box says, as it logs the bubbles.
void logShown(const std::string& title, const std::string& text) {
    if (HotspotPanel::qaLog) HotspotPanel::qaLog("box shown " + title + " · " + text);
}

// Call this before exec: changing a window flag hides a widget that is already shown, and exec is
// what shows these.
void raise(QWidget& window) {
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.raise();
    window.activateWindow();
}

// An empty button text gives the standard OK button. Any other text becomes the single default
// button. How the box was closed is not reported, so callers carry on either way.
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
    // Logged before exec, which blocks until the box is closed, so a test run can see the text
    // while the box is still up.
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
    // With an escape button set, Escape and closing the window count as a click on cancel, so only
    // a real click or Enter on the accept button makes this return true.
    box.setEscapeButton(no);
    logShown(title, text);
    raise(box);
    box.exec();
    return box.clickedButton() == yes;
}

// The visible frames of the screens, the primary first, in global points with y up from the
// bottom of the primary screen, the way window positions are stored.
std::vector<SetupFile::Rect> visibleFrames() {
    std::vector<SetupFile::Rect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen there is no origin to measure from, so the list stays empty.
    if (!primary) return frames;
    const QRect origin = primary->geometry();
    auto screens = QGuiApplication::screens();
    // Moves the primary screen to the front and keeps the others in Qt's order.
    std::stable_partition(screens.begin(), screens.end(), [primary](const QScreen* s) { return s == primary; });
    for (const QScreen* screen : screens) {
        const QRect r = screen->availableGeometry();
        // Qt's y grows downwards, so the stored y is the distance from the primary's bottom edge
        // up to the frame's bottom edge. On a 1920x1080 primary at (0, 0) with a 40 pixel bar at
        // the bottom, the available height is 1040 and y is 1080 - 1040 = 40. A screen reaching
        // below the primary gets a negative y.
        frames.push_back({double(r.x() - origin.x()), double(origin.y() + origin.height() - (r.y() + r.height())),
                          double(r.width()), double(r.height())});
    }
    return frames;
}

// The program's imports, read one at a time by a worker of their own, so that a file that takes
// long holds no other background work.
// Both never destroyed: a reading still at work when the program ends holds a claim the end waits
// for, and then the process ends with it.
SetupImports& imports() {
    static auto* const reader = new platform::WorkerPool(1);
    static auto* const shared = new SetupImports({
        .queue = platform::MainQueue::shared(),
        .pool = *reader,
        .read = [](const fs::path& file,
                   const fs::path& stagingParent) { return SetupFile::inspect(file, SetupFile::maxBytes, stagingParent); },
        .target =
            [] {
                // Called when an import begins, not when its file is handed over, so a file that
                // waited gets the screens and the time of its own turn.
                return SetupImports::Target{*AppDefaults::store(), SetupFile::Dirs::app(), visibleFrames(),
                                            platform::SystemClock::shared().now()};
            },
        .dialogs = {confirm, alert},
        .finished =
            [](SetupImports::Outcome outcome) {
                // After any other outcome the program keeps running, and the importer goes on to
                // the next waiting file.
                if (outcome == SetupImports::Outcome::imported) relaunch();
            },
    });
    return *shared;
}

}  // namespace

// The count is packs and characters together: 2 packs and 3 characters read as 5. Zero gets a line
// without a number.
std::string exportedLine(int characters) {
    if (characters == 0) return L("내 설정을 꼭꼭 담았어요!");
    return L("내 설정을 꼭꼭 담았어요! 캐릭터 %d개도 같이 챙겼어요.", characters);
}

// Returns at once. A path equal to the one being imported or already waiting is dropped; a
// different one queues behind them.
void confirmAndImport(const fs::path& file) { imports().start(file); }

void exportPicked() {
    QFileDialog panel;
    panel.setWindowTitle(qt(L("다른 컴퓨터로 옮길 내 설정 파일을 저장해요")));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(nameFilter());
    // Added by the dialog when the typed name has no extension.
    panel.setDefaultSuffix(qt(std::string(SetupFile::ext)));
    panel.setDirectory(QDir::home());
    panel.selectFile(qt(L("내 브램블윅") + "." + std::string(SetupFile::ext)));
    raise(panel);
    // A cancelled dialog ends here, before anything is written.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    const fs::path file = localPath(panel.selectedFiles().front());
    const auto store = AppDefaults::store();
    try {
        const auto result = SetupFile::exportTo(file, *store, SetupFile::Dirs::app(),
                                                platform::SystemClock::shared().now(), SetupFile::maxBytes);
        SpeechOptions spoken;
        spoken.aloud = true;
        // Reached only when exportTo did not throw; a failure goes to the alert below with the
        // exception's own text.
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
    // The last entry is taken as the newest, so this relies on the list being ordered from oldest
    // to newest.
    const auto found = SetupFile::backups(SetupFile::Dirs::app().backups());
    if (found.empty()) {
        alert(L("아직 백업이 없어요"), L("설정을 가져올 때마다 그 전 상태가 백업으로 남아요."), "");
        return;
    }
    const QString newest = QUrl::fromLocalFile(qt(found.back().string())).toString();
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of file URLs and a startup id, which is left empty.
    call << QStringList{newest} << QString();
    // The file manager answers when it likes; the folder opens the plain way if it refuses.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(pending, &QDBusPendingCallWatcher::finished,
                     [folder = QUrl::fromLocalFile(qt(found.back().parent_path().string()))](QDBusPendingCallWatcher* finished) {
                         // The watcher has no parent, so this is what frees it.
                         finished->deleteLater();
                         if (finished->isError()) QDesktopServices::openUrl(folder);
                     });
}

void relaunch() {
    // The new instance reads the settings file at once, so the imported settings go to disk first.
    platform::FileSettingsStore::flushAll();
    // This must come before the new process starts. While this copy holds the mark, the new one
    // would take it for the running copy, hand itself over and end, and then this one would quit
    // too.
    SetupHandOff::stopListening();
    QStringList arguments;
    for (const auto& argument : RelaunchArguments::get()) arguments << qt(argument);
    // A detached process outlives this one. If it cannot be started, the user is told to open the
    // program by hand, and this copy still quits below.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        alert(L("다시 시작하지 못했어요"), L("가져온 설정은 저장됐어요. 브램블윅을 직접 다시 열어 주세요."), "");
    }
    platform::quitProgram();
}

}  // namespace kettlemoor::SetupFlow
