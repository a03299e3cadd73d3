#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPMail.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPReader.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"

namespace kettlemoor {

// The inbox's UIDVALIDITY and UIDNEXT.
struct IMAPMailbox {
    std::int64_t validity = 0;
    std::int64_t next = 0;
    friend bool operator==(const IMAPMailbox&, const IMAPMailbox&) = default;
};

// One read-only conversation with a mail server over a connected transport, which the caller
// opens and closes. Callers go greeting, login, examine, fetch (when there is something new),
// command("LOGOUT"). Every operation blocks and fails with IMAPError; one at a time.
class IMAPSession {
public:
    static constexpr std::size_t bufferLimit = 4'194'304;

    explicit IMAPSession(IMAPTransport& transport) : t_(transport) {}

    // The server's greeting, which must be OK or PREAUTH.
    IMAPResponse greeting();
    void login(const std::string& user, const std::string& password);
    IMAPMailbox examine();
    // The messages with UIDs from...to (from <= to), ascending by UID, one per UID.
    std::vector<IMAPMail> fetch(std::int64_t from, std::int64_t to);
    // Sends one tagged command and gives the responses before its completion. With login true a
    // NO is read as a refused login (see refusedLogin).
    std::vector<IMAPResponse> command(std::string_view text, bool login = false);
    // The same for a command that ends in a literal's size: the literal goes once the server asks
    // for it with "+".
    std::vector<IMAPResponse> command(std::string_view text, const std::string& literal);

    // The value in double quotes with backslashes and quotes escaped; none when it holds anything
    // but printable ASCII.
    static std::optional<std::string> quoted(std::string_view value);
    // Whether a NO to LOGIN (the text after its tag) means the credentials were refused.
    static bool refusedLogin(std::string_view text);

private:
    IMAPResponse read();
    std::vector<IMAPResponse> run(std::string_view text, bool login, const std::string* literal);

    IMAPTransport& t_;
    IMAPReader reader_;
    int count_ = 0;
};

}  // namespace kettlemoor
