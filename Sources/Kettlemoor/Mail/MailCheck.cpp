#include "Kettlemoor/Mail/MailCheck.hpp"

#include <algorithm>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"

namespace kettlemoor {
namespace {

// Closes the transport however the check ends.
struct Closing {
    IMAPTransport& transport;
    ~Closing() { transport.close(); }
};

}  // namespace

MailCheck MailCheck::run(IMAPTransport& transport, const MailAccount& account, const std::string& password,
                         const std::optional<IMAPMailbox>& since) {
    Closing closing{transport};
    IMAPSession session(transport);
    session.greeting();
    session.login(account.loginName(), password);
    MailCheck check;
    check.box = session.examine();
    // A changed validity means the server renumbered the inbox: nothing can be told new.
    if (since && since->validity == check.box.validity && since->next < check.box.next) {
        const std::int64_t from = std::max(since->next, check.box.next - newestLimit);
        check.mails = session.fetch(from, check.box.next - 1);
    }
    try {
        session.command("LOGOUT");
    } catch (const IMAPError&) {
    }
    return check;
}

}  // namespace kettlemoor
