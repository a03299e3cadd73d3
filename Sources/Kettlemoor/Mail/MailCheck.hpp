#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPMail.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"
#include "Kettlemoor/Mail/MailAccount.hpp"

namespace kettlemoor {

// One look at an account's inbox: its state and the mails that are new since an earlier look.
struct MailCheck {
    // The most mails one check reads; the newest are kept.
    static constexpr std::int64_t newestLimit = 20;

    IMAPMailbox box;
    std::vector<IMAPMail> mails;

    // Greets, logs in (with the account's login name) and examines the inbox. The mails are
    // fetched only when `since` is the same inbox (same validity) with a lower next UID; then
    // logs out, ignoring a failed logout. The transport is closed on every path. Blocks; fails
    // with the first IMAPError.
    static MailCheck run(IMAPTransport& transport, const MailAccount& account, const std::string& password,
                         const std::optional<IMAPMailbox>& since);
};

}  // namespace kettlemoor
