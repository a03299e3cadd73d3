#include "Kettlemoor/main/Startup.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/App/Shell/AppDelegate.hpp"
#include "Kettlemoor/App/Buddy/CursorFriendLaunch.hpp"
#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/App/Shell/EditMenu.hpp"
#include "Kettlemoor/App/Shell/SecondStart.hpp"
#include "Kettlemoor/App/Shell/KeyringSilenceNotice.hpp"
#include "Kettlemoor/App/Shell/SettingsNotice.hpp"
#include "Kettlemoor/App/StatusMenu/TraylessHint.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Kit/MenuRowLog.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"
#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"
#include "Kettlemoor/App/SettingsFile/SetupHandOffLock.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantCenter.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/MailWatch.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Pet/PetSampler.hpp"
#include "Kettlemoor/Services/Commands/FolderMode.hpp"
#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"
#include "Kettlemoor/main/DisplayLoss.hpp"
#include "Kettlemoor/main/DisplayReach.hpp"
#include "Kettlemoor/main/ProgramSeams.hpp"
#include "Kettlemoor/main/QtTranslations.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleWindow.hpp"
#include "Desktop/SleepWatcher.hpp"
#include "Desktop/Windows/TitleRoom.hpp"
#include "Platform/BlockingCall.hpp"
#include "Platform/ChildRuns.hpp"
#include "Platform/Files.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/ResidentMemory.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/qt/ProgramQuit.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Platform/qt/TerminationSignals.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// QApplication keeps references to these for its whole life.
int qtArgc = 1;
char qtProgramName[] = "Kettlemoor";
char* qtArgv[] = {qtProgramName, nullptr};

// Seconds after start when the desktop companion hands back what starting took.
constexpr double settledSeconds = 30;
// How long the end waits for the threads still at work to stop.
constexpr std::chrono::milliseconds workersGrace{2000};

bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The one-shot modes run on the main thread with the program's queue installed, but the event
// loop is not run. The render modes draw off screen; with no display Qt must not try to open one.
void makeHeadlessApplication() {
    if (QCoreApplication::instance()) return;
    if (!hasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Both never destroyed: the mode ends the process with what it made still in use.
    new QApplication(qtArgc, qtArgv);
    static auto* const queue = new platform::QtMainQueue;
    platform::MainQueue::setShared(*queue);
}

int runCheckMode(const Mode& mode, const Arguments& arguments) {
    const auto folder = checkFolder(mode, arguments);
    QCoreApplication app(qtArgc, qtArgv);
    platform::QtMainQueue queue;
    platform::MainQueue::setShared(queue);
    std::thread([&queue, check = mode.check, folder] {
        const int status = check(folder);
        queue.post([status] { endProcess(status); });
    }).detach();
    return app.exec();
}

// Files handed to the program by the file manager, as absolute paths (or URLs as given).
std::vector<std::string> openedFiles(const Arguments& arguments) {
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.all().size(); ++i) {
        const std::string& argument = arguments.all()[i];
        if (argument.starts_with("--")) continue;
        const bool relativePath = !argument.starts_with("/") && argument.find("://") == std::string::npos;
        files.push_back(relativePath ? std::filesystem::absolute(argument).string() : argument);
    }
    return files;
}

// testSuite: the settings suite of a test run, whose scripted social test run and log of menu
// rows start once the main queue exists, before the launch.
int runDesktopCompanion(const Arguments& arguments, std::optional<std::string> testSuite = std::nullopt) {
    // Overlay windows and the global pointer need X11; inside a Wayland session that is XWayland.
    const bool x11 = std::getenv("DISPLAY") != nullptr;
    if (!hasDisplay() || (x11 && !x11DisplayAnswers())) {
        tellNoDisplay();
        return noDisplayStatus;
    }
    if (x11) setenv("QT_QPA_PLATFORM", "xcb", 0);

    std::optional<NoDisplayEnd> noDisplay(std::in_place);
    QApplication app(qtArgc, qtArgv);
    noDisplay.reset();
    platform::BlockingCall::markUiThread();
    // From here a signal ends the program in order, one that came during the start too.
    const platform::TerminationSignals termination([](int) { platform::quitProgram(); });
    // At the end of a session the X server may go before any signal comes, also while the program
    // is still starting; the program then ends as on a quit, with no window left to close.
    const DisplayLoss displayLoss(platform::quitProgram);
    QApplication::setQuitOnLastWindowClosed(false);
    desktop::keepBoxTitlesWhole(app);
    const auto qtTexts = installQtTranslations(tessel::Localizer::shared().language());
    // A start while a copy runs for these settings belongs to that copy, with the files it opens.
    const auto handOff = SetupHandOff::place(testSuite.value_or(""));
    std::optional<SetupHandOffLock> starting;
    if (handOff) {
        starting.emplace(handOff->lock);
        if (const auto status = SetupHandOff::handToRunningInstance(*handOff, openedFiles(arguments))) return *status;
    }
    platform::QtMainQueue queue;
    platform::MainQueue::setShared(queue);
    if (testSuite) {
        SocialQARun::start(arguments);
        MenuRowLog::start();
    }

    AppDelegate delegate(queue, {.launch = NubbinCursor::launch,
                                 .importSetupFile = SetupFlow::confirmAndImport,
                                 .openURL = [](const std::string& url) { AssistantCenter::shared().handleURL(url); }});
    if (handOff) {
        SetupHandOff::listen(*handOff, [&delegate](const std::vector<std::string>& files) {
            if (files.empty()) {
                SecondStart::answer();
            } else {
                delegate.open(files);
            }
        });
    }
    // Saves cut short by a kill or a crash left their temporary files beside the settings.
    const auto settings = testSuite ? platform::FileSettingsStore::openSuite(*testSuite)
                                    : platform::FileSettingsStore::openUserDomain();
    settings->removeLeftovers();
    // So did runs of the user's AI programs, theirs in the temporary folder.
    WorkFolder::removeLeftovers();
    starting.reset();
    SpeechBubbleWindow::shared();  // every line said from now on reaches the screen
    const auto saveNotices = SettingsNotice::watchSaves(SpeechBubbleCenter::shared(), queue);
    const auto keyringNotices =
        KeyringSilenceNotice::watch(platform::SecretStore::desktopStoppedAnswering(), SpeechBubbleCenter::shared(), queue);
    const auto mainMenu = EditMenu::make();
    const auto saveState = [] {
        PetModel::shared().flush();
        platform::FileSettingsStore::flushAll();
    };
    const desktop::SleepWatcher sleepWatcher(saveState);
    // Saved as the end begins, before the end's work that may wait on a worker or a service, so
    // that a kill meanwhile (a logout's) loses nothing; the features connected later run after it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, saveState);

    delegate.applicationWillFinishLaunching();
    queue.post([&] {
        delegate.applicationDidFinishLaunching();
        delegate.open(openedFiles(arguments));
        // The rest of the start's one-time work (the menus built, the tray's pictures drawn) is
        // over: its code and freed heap need not count from then on.
        platform::ResidentMemory::handBack();
    });
    // Half a minute in, what came after the first window (the first update check 15 s in) goes too.
    const platform::Cancellable settled = queue.after(settledSeconds, [] { platform::ResidentMemory::handBack(); });
    // A quit asked for while the program started (a signal, the display gone) left no loop to
    // leave, as none ran yet: the end follows at once.
    if (!platform::ProgramEnd::begun()) app.exec();
    SetupHandOff::stopListening();
    delegate.applicationWillTerminate();
    // The threads still at work for the program stop and are waited for, while the main thread
    // runs what they may still wait for there, before anything they point at goes. The wait sleeps
    // on their claims; each look runs what is pending once, without waiting for more.
    const bool workersDone =
        platform::ProgramEnd::finish(workersGrace, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    saveState();
    if (!workersDone) {
        // A worker caught in a call that cannot be cut short would find the program gone under it.
        std::cerr << tessel::L("끝나지 않은 작업을 두고 프로그램을 끝내요") << "\n";
        platform::ChildRuns::abandon();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}

// The seconds a test run gives after `option`, when they are a number of at least `least`.
std::optional<double> shortenedWait(const Arguments& arguments, std::string_view option, double least) {
    const auto text = arguments.valueAfter(option);
    if (!text) return std::nullopt;
    // The point is the decimal point whatever the user's locale.
    double seconds = 0;
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, seconds);
    const bool whole = error == std::errc() && rest == end;
    if (!whole || !std::isfinite(seconds) || seconds < least) return std::nullopt;
    return seconds;
}

}  // namespace

int runFolderMode(const Mode& mode, const Arguments& arguments, std::ostream& err,
                  const std::function<void()>& makeApplication) {
    return runInFolder(mode.option, arguments, err, makeApplication, mode.body);
}

int runScreenshotMode(const Mode& mode, const Arguments& arguments, std::ostream& err,
                      const std::function<void()>& makeApplication) {
    // Every file the render writes, its settings too, is the suite's own, in the suite's folder:
    // nothing of the user's settings or data folder is opened.
    const auto before = platform::files::suiteInUse();
    platform::files::useSuite(std::string(mode.suite));
    auto suite = AppDefaults::openSuite(mode.suite);
    AppDefaults::setStore(suite);
    suite->removeAll();
    const int status = runFolderMode(mode, arguments, err, makeApplication);
    suite->removeAll();
    platform::files::useSuite(before);
    return status;
}

std::optional<std::filesystem::path> checkFolder(const Mode& mode, const Arguments& arguments) {
    const auto value = arguments.valueAfter(mode.option);
    if (!value || value->starts_with("--")) return std::nullopt;
    return std::filesystem::path(*value);
}

bool beginTestRun(const Arguments& arguments, std::ostream& err) {
    const auto name = arguments.valueAfter("--qa-defaults");
    const auto refuse = [&err](const std::string& why) {
        err << "--qa-defaults: " << why << "\n"
            << tessel::L("사용법: Kettlemoor --qa-defaults <설정 묶음> [--qa-drift-block <초>]") << "\n";
        return false;
    };
    if (!name) return refuse(tessel::L("설정 묶음의 이름이 빠졌어요"));
    if (name->starts_with("--")) return refuse(tessel::L("%@은(는) 옵션이라서 설정 묶음의 이름이 될 수 없어요", *name));
    try {
        platform::FileSettingsStore::checkSuiteName(*name);
        // Every file of the run is the suite's from here on, its settings too.
        platform::files::useSuite(*name);
        AppDefaults::setStore(AppDefaults::openSuite(*name));
        // Qt's own, such as where a file dialog was last left, too: in the suite's folder, or in
        // the run's private one where a read-only home leaves no room for it.
        const QString folder = QString::fromStdString(platform::files::dataFolder().string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    RelaunchArguments::keep(arguments);
    if (const auto seconds = shortenedWait(arguments, "--qa-drift-block", 2)) {
        DriftRules::blockSeconds = *seconds;
        DriftRules::sampleEvery = std::max(*seconds / 5, 1.0);
    }
    if (const auto seconds = shortenedWait(arguments, "--qa-pet-sample", 1)) PetSampler::interval = *seconds;
    if (const auto seconds = shortenedWait(arguments, "--qa-trayless-hint", 1)) TraylessHint::testRunWait = *seconds;
    if (const auto seconds = shortenedWait(arguments, "--qa-mail-every", 1)) MailWatch::interval = *seconds;
    if (const auto trust = arguments.valueAfter("--qa-mail-ca")) MailAccounts::extraTrust = *trust;
    if (const auto seconds = shortenedWait(arguments, "--qa-texts-every", 1)) TextWatch::interval = *seconds;
    const auto nudgeEvery = shortenedWait(arguments, "--qa-nudge-every", 1);
    NudgeCenter::held = !nudgeEvery;
    if (nudgeEvery) NudgeCenter::interval = *nudgeEvery;
    if (const auto root = arguments.valueAfter("--qa-nudge-root")) NudgeCenter::root = *root;
    const auto updateRoute = arguments.valueAfter("--qa-update-route");
    const auto updateCertificate = arguments.valueAfter("--qa-update-ca");
    if (updateRoute && updateCertificate) NubbinUpdate::testRoute = NubbinUpdate::Route{*updateRoute, *updateCertificate};
    HotspotPanel::qaLog = [](std::string_view line) { std::cerr << "QA " << line << "\n"; };
    static const platform::Subscription celebrations =
        DesktopKit::celebrate().connect([](PoseCard card) { HotspotPanel::qaLog("celebrate " + std::to_string(int(card))); });
    return true;
}

void endProcess(int status) {
    platform::FileSettingsStore::flushAll();
    std::fflush(nullptr);
    std::exit(status);
}

int startup(const Arguments& arguments, const std::vector<Mode>& table) {
    installProgramSeams();
    const Mode* mode = selectMode(table, arguments);
    if (!mode) return runDesktopCompanion(arguments);
    // The desktop companion handles the signals held since the entry; every other run takes them
    // as it always did, or handles them itself.
    if (mode->kind != ModeKind::testRun) platform::TerminationSignals::release();
    switch (mode->kind) {
        case ModeKind::report:
        case ModeKind::handOver:
            makeHeadlessApplication();
            endProcess(mode->run(arguments));
        case ModeKind::folder: endProcess(runFolderMode(*mode, arguments, std::cerr, makeHeadlessApplication));
        case ModeKind::screenshot:
            endProcess(runScreenshotMode(*mode, arguments, std::cerr, makeHeadlessApplication));
        case ModeKind::check: endProcess(runCheckMode(*mode, arguments));
        case ModeKind::testRun:
            if (!beginTestRun(arguments, std::cerr)) return 2;
            return runDesktopCompanion(arguments, arguments.valueAfter("--qa-defaults"));
        case ModeKind::info: return mode->run(arguments);
    }
    return 0;
}

}  // namespace kettlemoor
