#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "Kettlemoor/Mail/InboxAccess.hpp"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace kettlemoor {

// Watches the session bus for the calls programs make to show a notification
// (org.freedesktop.Notifications.Notify) on a connection of its own that the bus turns into a
// monitor, which only listens. Of each call only the app name and the desktop entry hint are
// read; they go to `heard` on the bus library's thread. Nothing runs while no call comes.
class NotifyMonitor {
public:
    using Heard = std::function<void(std::string_view appName, std::optional<std::string_view> desktopEntry)>;

    struct Started {
        InboxAccess access;                     // ok: watching; missing: no session bus; denied: refused
        std::unique_ptr<NotifyMonitor> monitor;  // while ok
    };

    // Blocks while it asks the bus.
    static Started start(Heard heard);
    ~NotifyMonitor();
    NotifyMonitor(const NotifyMonitor&) = delete;
    NotifyMonitor& operator=(const NotifyMonitor&) = delete;

    // False once the bus has gone away.
    bool watching() const;

    // Whether the session bus has a notification service, running or started when called.
    // Blocks while it asks the bus.
    static bool serviceThere();

    // Hands the app name and the desktop entry hint of one call's arguments to heard; arguments
    // of another shape are heard as an empty app name.
    static void read(GVariant* arguments, const Heard& heard);

private:
    NotifyMonitor(GDBusConnection* connection, Heard heard);

    GDBusConnection* connection_;
    Heard heard_;
    unsigned filter_;
};

}  // namespace kettlemoor
