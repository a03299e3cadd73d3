#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Reads/ContactCard.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"
#include "Kettlemoor/Mail/MailAccount.hpp"

namespace kettlemoor {

// The agent's read-only window on the owner's calendar, reminders, contacts, inbox and mail.
// Every read gives one plain text for the model: lines, or one sentence when there is nothing,
// access is off or something failed; none throws or changes anything. Each source is a
// replaceable closure. The reads block (the mail reads talk to the servers), so a tool run calls
// them on a worker, never on the main thread.
struct PersonalReads {
    struct Event {
        double start = 0, end = 0;  // seconds since 1970
        std::string title;
        std::optional<std::string> location;
        bool allDay = false;
        friend bool operator==(const Event&, const Event&) = default;
    };
    struct Reminder {
        std::string id;  // the identifier a reminder-done act carries
        std::string title;
        std::optional<double> due;
        friend bool operator==(const Reminder&, const Reminder&) = default;
    };

    static constexpr std::size_t maxLines = 40;

    // Each gives none when the owner has not let the program read that kind of data.
    std::function<std::optional<std::vector<Event>>(double start, double end)> events;
    std::function<std::optional<std::vector<Reminder>>()> reminders;
    // The contacts matching a name, best first.
    std::function<std::optional<std::vector<ContactCard>>(const std::string& name)> contacts;
    std::function<std::vector<InboxItem>()> inbox;
    // The accounts switched on, in their stored order.
    std::function<std::vector<MailAccount>()> mailAccounts;
    std::function<std::optional<std::string>(const MailAccount&)> password;
    // Opens a connection to the account's server; throws IMAPError.
    std::function<std::unique_ptr<IMAPTransport>(const MailAccount&)> connect;

    // Bound to the program's own sources: the calendar, reminders and contacts of Evolution Data
    // Server, the inbox memory and the mail accounts.
    static PersonalReads live();

    std::string calendarList(double from, double to) const;
    std::string remindersList() const;
    std::string contactsFind(const std::string& name) const;
    std::string inboxRecent() const;
    std::string mailSearch(const std::string& query) const;
    // id: the account's id, ":" and the mail's UID, as the search shows it.
    std::string mailRead(const std::string& id) const;

    // The text on one line (line breaks of every kind become one space), at most limit
    // user-perceived characters.
    static std::string line(std::string_view text, std::size_t limit);
    // "yyyy-MM-dd HH:mm" and "yyyy-MM-dd" in the local time zone.
    static std::string stamp(double date);
    static std::string day(double date);
    // The lines joined with line feeds; past maxLines, the first maxLines and a line that counts
    // the rest.
    static std::string cap(const std::vector<std::string>& lines);

private:
    // Runs body in one session on the account's INBOX, opened read-only: password, connection,
    // greeting, login, EXAMINE, body, LOGOUT. The connection is closed on every path.
    template <class Body>
    auto session(const MailAccount& account, Body body) const -> decltype(body(std::declval<IMAPSession&>()));
};

}  // namespace kettlemoor
