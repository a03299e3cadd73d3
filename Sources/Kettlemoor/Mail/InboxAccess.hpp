#pragma once

#include <optional>
#include <string>

namespace kettlemoor {

// What a probe of one inbox source found on this desktop.
enum class InboxAccess {
    ok,       // the source can be read: for notifications, the session bus lets us watch them
    denied,   // the source is there but refuses us: the session bus refuses the monitor
    missing,  // there is nothing to read: no session bus, no notification service, no messages
};

namespace InboxLine {
// What the user can do about a source's access state, shown under the inbox switches; none while
// access is fine. notifications: the state is the notification source's (else the messages').
std::optional<std::string> accessHelp(InboxAccess access, bool hadAccess, bool notifications);
}  // namespace InboxLine

}  // namespace kettlemoor
