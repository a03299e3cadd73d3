/*
 * Connects the dashboard to the data it shows: construction subscribes to the signals of the
 * monitor, settings, updater, drift, security and speed test, and each of them is passed on as the
 * view's own changed. The first constructor fills in the shared services and delegates to the
 * second, which does all the work and lets a caller supply its own.
 */
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"

#include <utility>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

DashboardView::DashboardView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onQuit,
                             DashboardPage first, Updater& updater, DriftCenter& drift)
    : DashboardView(monitor, settings, std::move(onQuit), std::move(first), updater, drift,
                    Services{.speed = SpeedTest::shared(),
                             .clock = platform::SystemClock::shared(),
                             .opener = AppOpener::shared(),
                             .trackRunaways = [] { return RunawayTracker::shared().need(); }}) {}

// The security center falls back to the shared one when none is given. With an empty
// trackRunaways, runaways_ is null and no tracking is requested.
DashboardView::DashboardView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onQuit,
                             DashboardPage first, Updater& updater, DriftCenter& drift, Services services)
    : monitor_(monitor),
      settings_(settings),
      onQuit_(std::move(onQuit)),
      page_(std::move(first)),
      updater_(updater),
      drift_(drift),
      services_(services),
      security_(services.security ? *services.security : SecurityCenter::shared()),
      runaways_(services.trackRunaways ? services.trackRunaways() : nullptr) {
    // A new data source must be added to this list, or its changes will not reach changed. The
    // entries are pointers of one type, as the braced list requires.
    for (auto* signal : {&monitor.snapshot.didChange, &monitor.cpuUsage.didChange, &monitor.cpuHistory.didChange,
                         &monitor.memory.didChange, &monitor.loadCause.didChange, &monitor.load.didChange,
                         &settings.willChange, &updater.changed, &drift.didChange, &security_.report.didChange,
                         &services.speed.last.didChange, &services.speed.isRunning.didChange,
                         &services.speed.failed.didChange})
        observe(*signal);
}

// The subscription is stored in the view because its callback captures this and must not outlive
// it.
void DashboardView::observe(platform::Signal<>& signal) {
    watch_.push_back(signal.connect([this] { changed.emit(); }));
}

}  // namespace kettlemoor
