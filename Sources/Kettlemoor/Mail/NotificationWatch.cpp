#include "Kettlemoor/Mail/NotificationWatch.hpp"

#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/NotificationCounter.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Kettlemoor/Mail/NotifyMonitor.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

NotificationWatch::NotificationWatch(std::filesystem::path store, const platform::Clock& clock, Background background)
    : storePath_(std::move(store)), clock_(clock), background_(std::move(background)),
      switch_(background_, [this] {
          std::lock_guard lock(mutex_);
          apply();
      }) {}

NotificationWatch::~NotificationWatch() {
    switch_.stop();
    std::lock_guard lock(mutex_);
    monitor_.reset();
    counter_.reset();
}

NotificationWatch& NotificationWatch::shared() {
    // Never destroyed: counting work may still be finishing while the program ends.
    static auto* watch = new NotificationWatch(NotificationsDB::path(), platform::SystemClock::shared(),
                                               [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); });
    return *watch;
}

void NotificationWatch::follow(InboxSettings& settings) {
    switch_.follow(settings.notificationsSwitched, settings.notifications());
}

void NotificationWatch::want(bool on) { switch_.want(on); }

void NotificationWatch::apply() {
    if (!switch_.wanted()) {
        monitor_.reset();
        if (counter_) counter_->flush();
        return;
    }
    if (monitor_ && monitor_->watching()) return;
    monitor_.reset();
    if (!db_) {
        db_ = std::make_unique<NotificationsDB>(storePath_);
        counter_ = std::make_unique<NotificationCounter>(*db_, clock_, background_);
    }
    auto started = NotifyMonitor::start([counter = counter_.get()](std::string_view appName,
                                                                   std::optional<std::string_view> desktopEntry) {
        counter->note(appName, desktopEntry);
    });
    access_ = started.access;
    monitor_ = std::move(started.monitor);
}

InboxAccess NotificationWatch::probe() {
    std::lock_guard lock(mutex_);
    apply();
    if (!monitor_) return access_;
    return NotifyMonitor::serviceThere() ? InboxAccess::ok : InboxAccess::missing;
}

std::vector<std::string> NotificationWatch::topApps(int limit) {
    std::lock_guard lock(mutex_);
    if (!db_) return {};
    return db_->topApps(limit, clock_.now());
}

}  // namespace kettlemoor
