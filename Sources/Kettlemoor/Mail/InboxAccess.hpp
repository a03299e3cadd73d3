#pragma once

#include <optional>
#include <string>

namespace kettlemoor {

// What a probe of one inbox source found on this desktop.
enum class InboxAccess {
    ok,       // the source can be read: the bus lets us watch notifications; a phone gives texts
    denied,   // the source is there but refuses us: the bus refuses the monitor; no phone is ready
    missing,  // there is nothing to read: no session bus, no notification service, no KDE Connect
};

namespace InboxLine {
// What the user can do about a source's access state, shown under the inbox switches; none while
// access is fine. notifications: the state is the notification source's (else the messages').
std::optional<std::string> accessHelp(InboxAccess access, bool hadAccess, bool notifications);
}  // namespace InboxLine

}  // namespace kettlemoor
