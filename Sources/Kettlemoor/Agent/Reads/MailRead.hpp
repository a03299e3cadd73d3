#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPMail.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"

// What the agent's mail search and mail read do inside an open session whose INBOX was selected
// with EXAMINE. Everything is fetched with BODY.PEEK, so no flag and no mailbox changes. Both
// block like the session and throw its IMAPError.
namespace kettlemoor::MailRead {

constexpr std::size_t maxHits = 10;
constexpr std::size_t maxBodyOctets = 200'000;
constexpr std::size_t maxTextCharacters = 4'000;

// One message as the agent reads it.
struct Mail {
    std::string sender;          // display name, else the local part of the address
    std::string subject;         // decoded; "" when absent
    std::optional<double> date;  // seconds since 1970
    std::string text;            // at most maxTextCharacters of readable body text
    friend bool operator==(const Mail&, const Mail&) = default;
};

// The SEARCH keys for a word: OR SUBJECT/FROM, quoted when it is printable ASCII, else with
// CHARSET UTF-8 and a literal.
std::string searchArgs(std::string_view query);
// The headers of the newest (highest UID) matching messages, at most maxHits, in the order the
// server sent them.
std::vector<IMAPMail> search(IMAPSession& session, std::string_view query);
// One message's headers and the start of its text; none when the server brings nothing usable.
std::optional<Mail> read(IMAPSession& session, std::int64_t uid);

}  // namespace kettlemoor::MailRead
