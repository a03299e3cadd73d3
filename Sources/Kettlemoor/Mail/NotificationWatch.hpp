#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/InboxAccess.hpp"
#include "Kettlemoor/Mail/SourceSwitch.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

class InboxSettings;
class NotificationCounter;
class NotificationsDB;
class NotifyMonitor;

// The inbox's notification source on this desktop: while its switch is on, the calls programs
// make to show a notification are watched on the session bus and counted per program in the
// store of notification counts. Watching starts and stops on background work, since it waits for
// the bus; the other calls may come from any thread.
class NotificationWatch {
public:
    using Background = std::function<void(std::function<void()>)>;

    NotificationWatch(std::filesystem::path store, const platform::Clock& clock, Background background);
    ~NotificationWatch();
    NotificationWatch(const NotificationWatch&) = delete;
    NotificationWatch& operator=(const NotificationWatch&) = delete;

    // Over the store in the data folder, the system clock and the shared workers.
    static NotificationWatch& shared();

    // Follows the switch of the settings from now on, starting at once when it is on. Main thread.
    void follow(InboxSettings& settings);
    // Watches while `on`; the change happens on background work. Any thread.
    void want(bool on);

    // Blocks: starts watching when it is wanted and not watching (again after the bus went away),
    // and tells whether notifications can be counted: ok while watching with a notification
    // service on the bus, missing without bus or service, denied when the bus refused the monitor.
    InboxAccess probe();
    // Blocks: the programs with the most notifications, most first.
    std::vector<std::string> topApps(int limit);

private:
    // Starts or stops watching to match what is wanted. Holding mutex_.
    void apply();

    std::filesystem::path storePath_;
    const platform::Clock& clock_;
    Background background_;
    std::mutex mutex_;
    std::unique_ptr<NotificationsDB> db_;            // opened when first needed
    std::unique_ptr<NotificationCounter> counter_;  // made with db_
    std::unique_ptr<NotifyMonitor> monitor_;
    InboxAccess access_ = InboxAccess::missing;  // of the last start
    SourceSwitch switch_;
};

}  // namespace kettlemoor
