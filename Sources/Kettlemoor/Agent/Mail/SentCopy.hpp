#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"

namespace kettlemoor {

// Puts a copy of a sent message into the account's Sent mailbox over IMAP, so that it shows there
// as if a mail program had sent it. Best effort: nothing of it is retried, logged or shown.
namespace SentCopy {

// Logs in, finds the Sent mailbox, appends the message (marked seen) and logs out over an open
// connection to the account's IMAP server; true when the server took the message. Blocks the
// calling thread; always closes the transport before it returns. The password goes only into
// LOGIN.
bool append(IMAPTransport& transport, const std::string& user, const std::string& password,
            const std::string& message);

// The Sent mailbox of a LIST reply: the first one marked \Sent, else the first named like a Sent
// mailbox ("Sent", "Sent Messages", "Sent Items", "Sent Mail", in any case); none when there is
// neither. Names sent as literals, and unquoted names with a space, are passed over.
std::optional<std::string> sentFolder(const std::vector<IMAPResponse>& responses);

}  // namespace SentCopy

}  // namespace kettlemoor
