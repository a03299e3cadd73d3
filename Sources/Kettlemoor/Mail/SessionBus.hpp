#pragma once

#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace kettlemoor::SessionBus {

// The user's session bus as the desktop announces it; never one started on demand.
std::optional<std::string> address();
// A connection of our own to the session bus, or none when there is no bus to reach. The caller
// closes and releases it (disconnect).
GDBusConnection* connect();
void disconnect(GDBusConnection* connection);

}  // namespace kettlemoor::SessionBus
