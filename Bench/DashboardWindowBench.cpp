// The dashboard window over the program's own models. Opening it to its first painted frame must
// stay under 300 ms and switching pages under 50 ms; both are measured beside their baseline, a
// bare window of the same size shown to its first painted frame. The open window may add at most
// 60 MB of resident memory and gives it back once closed: the memory case reports both, in MB,
// after the window has shown every page of its tile column.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QWidget>

#include "Kettlemoor/App/Shell/DashboardWindow.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Platform/qt/QtMainQueue.hpp"

#include "OffscreenApplication.hpp"

namespace {

using namespace kettlemoor;

// A private home for the program's settings and files, a display off screen and the program's
// main queue, made once.
QApplication& application() {
    static QApplication* app = [] {
        const std::string home = "/tmp/kettlemoor-dashboard-bench-" + std::to_string(::getpid());
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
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

}  // namespace

BENCHMARK(BareWindowFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DashboardWindowFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DashboardPageSwitch)->Unit(benchmark::kMillisecond);
// One pass after the others have run: what the window's pages keep only while it is open.
BENCHMARK(DashboardWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
