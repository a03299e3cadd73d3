// The dashboard window over the program's own models. Opening it to its first painted frame must
// stay under 300 ms and switching pages under 50 ms; both are measured beside their baseline, a
// bare window of the same size shown to its first painted frame. The open window may add at most
// 60 MB of resident memory and gives it back once closed: the memory case reports both, in MB,
// after the window has shown every page of its tile column. The creator case does what a user
// does in one sitting, with the character on the desktop and with or without a tray: opens the
// dashboard, goes to the picker through its tile, makes a character from the sample photo through
// the picker's "새 캐릭터 만들기", the creator's main slot and its save, goes back to
// the main page, then chooses another character in the picker and goes back again, walks the pages
// for two minutes and leaves the main page open for one more. The memory the creator held comes
// back once it is left, with the new character shown and with another (within 20 MB of the level
// before the creator opened), and once the window is closed (within 20 MB of the level before it
// opened); nothing grows while the pages merely stay open.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Buddy/CursorFriendLaunch.hpp"
#include "Kettlemoor/App/Shell/DashboardWindow.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Platform/Clock.hpp"
#include "Platform/LateModule.hpp"
#include "Platform/ResidentMemory.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Support/HostLabels.hpp"
#include "TesselCore/Files/ResourcePath.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

#include "OffscreenApplication.hpp"

namespace {

using namespace kettlemoor;

// A private home for the program's settings and files, the build's shipped packs and OpenCV's
// module, a display off screen and the program's main queue, made once.
QApplication& application() {
    static QApplication* app = [] {
        platform::ResidentMemory::handBackAsFreed();  // as the program's entry does
        const std::string home = "/tmp/kettlemoor-dashboard-bench-" + std::to_string(::getpid());
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("KETTLEMOOR_RESOURCES", BW_RESOURCES, 0);
        platform::LateModule::folder = BW_MODULES;
        QApplication* made = &offscreenApplication();
        static platform::QtMainQueue queue;
        platform::MainQueue::setShared(queue);
        return made;
    }();
    return *app;
}

// Runs the event loop until the window has painted once since the call.
void untilPainted(QWidget& window) {
    struct Watch final : QObject {
        QWidget* window;
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget && widget->window() == window) painted = true;
            return false;
        }
    } watch;
    watch.window = &window;
    qApp->installEventFilter(&watch);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();  // the frame the paint began is finished
    qApp->removeEventFilter(&watch);
}

// Deletions and other work the closed window left for the next turns.
void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

void BareWindowFirstFrame(benchmark::State& state) {
    application();
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(400, 600);
        window.show();
        untilPainted(window);
        state.PauseTiming();
        window.hide();
        drain();
        state.ResumeTiming();
    }
}

void DashboardWindowFirstFrame(benchmark::State& state) {
    application();
    auto& dashboard = DashboardWindow::shared();
    for (auto _ : state) {
        dashboard.open(DashboardPage{});
        untilPainted(*dashboard.window());
        state.PauseTiming();
        dashboard.close();
        drain();
        state.ResumeTiming();
    }
}

void DashboardPageSwitch(benchmark::State& state) {
    using Kind = DashboardPage::Kind;
    application();
    auto& dashboard = DashboardWindow::shared();
    dashboard.open(DashboardPage{});
    untilPainted(*dashboard.window());
    const Kind pages[] = {Kind::settings, Kind::main, Kind::security, Kind::main, Kind::dog, Kind::main};
    std::size_t next = 0;
    for (auto _ : state) {
        dashboard.view()->setPage(DashboardPage{pages[next++ % std::size(pages)], {}});
        untilPainted(*dashboard.window());
    }
    dashboard.close();
    drain();
}

void DashboardWindowMemory(benchmark::State& state) {
    using Kind = DashboardPage::Kind;
    application();
    auto& dashboard = DashboardWindow::shared();
    for (auto _ : state) {
        drain();
        malloc_trim(0);
        const double before = residentMB();
        dashboard.open(DashboardPage{});
        untilPainted(*dashboard.window());
        double most = residentMB();
        for (const Kind page : {Kind::cleaner, Kind::security, Kind::dog, Kind::customize, Kind::pet, Kind::assistant,
                                Kind::settings, Kind::main}) {
            dashboard.view()->setPage(DashboardPage{page, {}});
            untilPainted(*dashboard.window());
            most = std::max(most, residentMB());
        }
        dashboard.close();
        drain();
        state.counters["addedMB"] = most - before;
        state.counters["keptAfterCloseMB"] = residentMB() - before;
    }
}

// The resident memory at its highest since the watch began.
struct PeakWatch {
    double most = residentMB();
    double now() {
        const double figure = residentMB();
        most = std::max(most, figure);
        return figure;
    }
};

// Runs the event loop for a while, watching the memory.
void runFor(double seconds, PeakWatch& peak) {
    const double end = platform::SystemClock::shared().now() + seconds;
    while (platform::SystemClock::shared().now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        peak.now();
    }
}

viewkit::ViewHost& hostOf(DashboardWindow& dashboard) {
    return dashboard.window()->findChild<viewkit::HostWidget*>()->host();
}

// Presses the button of that label on the dashboard's page, as a click does, and runs the loop
// until the window has painted what the press brought; false when the page has no such button.
bool press(DashboardWindow& dashboard, const std::string& label, PeakWatch& peak) {
    if (!hostlabels::press(hostOf(dashboard), label)) return false;
    untilPainted(*dashboard.window());
    runFor(0.2, peak);
    return true;
}

// What the page shows, for a step that did not find its button: ", which shows: a, b, …".
std::string shownLabels(DashboardWindow& dashboard) {
    std::string shown;
    for (const std::string& label : hostlabels::labels(hostOf(dashboard))) shown += (shown.empty() ? "" : ", ") + label;
    return ", which shows: " + shown;
}

// What a user does on the main page: the picker through its tile (every character's thumbnail),
// its "새 캐릭터 만들기", the sample photo on the creator's main slot (a dropped file takes the file
// dialog's road; the walk creator-memory.sh goes through the dialog itself) and the save, which
// shows the new character on the desktop and goes back to the picker; says which step did not
// show within a minute, or nothing once the character is made.
std::string makePhotoCharacter(DashboardWindow& dashboard, PeakWatch& peak) {
    using Kind = DashboardPage::Kind;
    for (const std::string& button : {tessel::L("캐릭터 선택"), tessel::L("새 캐릭터 만들기")}) {
        if (!press(dashboard, button, peak)) return "no \"" + button + "\" on the page" + shownLabels(dashboard);
    }
    if (dashboard.view()->page().kind != Kind::creator) return "\"새 캐릭터 만들기\" opened no creator";
    auto& host = hostOf(dashboard);
    host.rebuild();
    const std::string slot = label(CustomSlot::normal) + tessel::L(" 그림");
    QMimeData photo;
    photo.setUrls({QUrl::fromLocalFile(BW_SOURCE_DIR "/Resources/marlo.jpg")});
    bool dropped = false;
    for (const auto& item : host.accessibleItems()) {
        if (item.info.label != slot) continue;
        dropped = host.drop(item.frame.center(), photo);
        break;
    }
    if (!dropped) return "the creator's \"" + slot + "\" took no photo" + shownLabels(dashboard);
    // The save button takes the press once the cut-out and the previews are done. It reads
    // "저장하고 트레이에 두기" where a tray shows the program's icon, else "저장하고 이 캐릭터로 바꾸기".
    for (int tries = 0; tries < 600 && dashboard.view()->page().kind == Kind::creator; ++tries) {
        runFor(0.1, peak);
        hostlabels::press(host, tessel::L("저장하고 트레이에 두기")) ||
            hostlabels::press(host, tessel::L("저장하고 이 캐릭터로 바꾸기"));
    }
    runFor(0.5, peak);
    return dashboard.view()->page().kind != Kind::creator ? "" : "the creator did not save the character";
}

// A first start without a tray: the shipped packs read, and the character it chooses on the
// desktop, which takes the new character on as the user saves it.
void firstStart() {
    CursorFriendLaunch::Services services;
    services.loadPacks = [] {
        const auto loaded = CharacterPack::loadAllIn({tessel::resourcePath("Packs")});
        return std::vector<AnimatedCharacterPtr>(loaded.begin(), loaded.end());
    };
    services.addOriginal = [](const AnimatedCharacterPtr& pack) { OriginalCatalog::add(pack); };
    services.startBuddy = [] { CursorBuddy::shared().start(); };
    static CursorFriendLaunch start(*AppDefaults::store(), AppSettings::shared(), MotionStore::shared(),
                                    platform::MainQueue::shared(), std::move(services));
    start.launch();
}

// Back to the main page from where a press left the dashboard, as the page's back button does.
bool backToMain(DashboardWindow& dashboard, PeakWatch& peak) {
    for (int back = 0; back < 3 && dashboard.view()->page().kind != DashboardPage::Kind::main; ++back)
        press(dashboard, tessel::L("뒤로"), peak);
    return dashboard.view()->page().kind == DashboardPage::Kind::main;
}

// The resident memory once the page shown has settled: the dashboard hands back what the page
// left held a second after the next one shows. Read as the figure before the creator is, right
// after a hand-back: that drops the pages of files the program reads again as it runs, and a
// figure taken a second later would count those against the creator.
double settled(PeakWatch& peak) {
    runFor(2, peak);
    platform::ResidentMemory::handBack();
    return peak.now();
}

void CreatorPageMemory(benchmark::State& state) {
    using Kind = DashboardPage::Kind;
    application();
    auto& dashboard = DashboardWindow::shared();
    const auto walkSeconds = static_cast<double>(state.range(0));
    firstStart();
    for (auto _ : state) {
        PeakWatch settling;
        runFor(1, settling);
        drain();
        platform::ResidentMemory::handBack();
        const double closedBefore = residentMB();
        PeakWatch peak;
        dashboard.open(DashboardPage{});
        untilPainted(*dashboard.window());
        runFor(1, peak);
        platform::ResidentMemory::handBack();
        const double before = peak.now();
        if (const std::string failed = makePhotoCharacter(dashboard, peak); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        // Back to the main page with the new character on the desktop.
        if (!backToMain(dashboard, peak)) {
            state.SkipWithError("the picker the save left for did not go back to the main page");
            return;
        }
        const double saved = settled(peak);
        // Another character chosen in the picker, which goes back to the main page.
        const bool chosen = press(dashboard, tessel::L("캐릭터 선택"), peak) && press(dashboard, tessel::L("시바견"), peak) &&
                            press(dashboard, tessel::L("이 캐릭터 쓰기"), peak);
        if (!chosen || !backToMain(dashboard, peak)) {
            state.SkipWithError("the picker did not take another character and go back");
            return;
        }
        const double left = settled(peak);
        // The pages of the tile column in turn, each staying a few seconds. The first round shows
        // every page once; the growth is what the main page stands at after the last round above
        // where it stood after the first.
        const Kind pages[] = {Kind::main, Kind::settings, Kind::dog, Kind::customize, Kind::pet,
                              Kind::assistant, Kind::cleaner, Kind::security};
        std::optional<double> walkStart;
        double walked = left;
        const double end = platform::SystemClock::shared().now() + walkSeconds;
        for (std::size_t next = 0; next <= std::size(pages) || platform::SystemClock::shared().now() < end; ++next) {
            const Kind page = pages[next % std::size(pages)];
            dashboard.view()->setPage(DashboardPage{page, {}});
            untilPainted(*dashboard.window());
            runFor(2, peak);
            if (page != Kind::main || next == 0) continue;
            walked = peak.now();
            if (!walkStart) walkStart = walked;
        }
        // Then the main page merely stays open, its readings coming in every second.
        runFor(5, peak);
        const double stayStart = peak.now();
        runFor(walkSeconds / 2, peak);
        const double stayed = peak.now();
        dashboard.close();
        drain();
        runFor(1, peak);
        platform::ResidentMemory::handBack();
        state.counters["closedBeforeMB"] = closedBefore;
        state.counters["beforeMB"] = before;
        state.counters["peakMB"] = peak.most;
        state.counters["savedAboveBeforeMB"] = saved - before;
        state.counters["leftAboveBeforeMB"] = left - before;
        state.counters["walkGrowthMB"] = walked - walkStart.value_or(walked);
        state.counters["stayGrowthMB"] = stayed - stayStart;
        state.counters["closedAboveBeforeMB"] = residentMB() - closedBefore;
    }
}

}  // namespace

BENCHMARK(BareWindowFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DashboardWindowFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DashboardPageSwitch)->Unit(benchmark::kMillisecond);
// One pass after the others have run: what the window's pages keep only while it is open.
BENCHMARK(DashboardWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
// Two minutes of walking the pages after the creator, a compressed form of a user's session.
BENCHMARK(CreatorPageMemory)->Unit(benchmark::kSecond)->Arg(120)->Iterations(1);
