#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxQuery.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"

// The program's own inbox as the report an inbox question is answered from: the items it
// remembers, and how far each kind can be told on this desktop.
namespace kettlemoor::InboxLive {

struct Sources {
    bool messages = false;  // the switches of the assistant's settings
    bool messagesFollowed = false;  // a phone's texts are followed through KDE Connect
    bool messagesPreview = false;
    bool notifications = false;
    bool notificationsPreview = false;
    bool mailSubject = false;
    bool mailOn = false;        // some mail account is on
    bool mailFailing = false;   // every account that is on failed its last look
    std::vector<InboxItem> items;  // the inbox memory, oldest first
};

InboxReport report(const InboxQuery& query, const Sources& sources);
// The shared settings, accounts and inbox memory. Main thread.
Sources current();

}  // namespace kettlemoor::InboxLive
