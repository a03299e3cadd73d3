#pragma once

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"

namespace kettlemoor {

// How one send ended. unknown: the failure came while or after the message data went out, so the
// server may have taken it.
struct MailSendResult {
    struct Sent {
        std::string messageID;
        friend bool operator==(const Sent&, const Sent&) = default;
    };
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Unknown {
        std::string message;
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };
    std::variant<Sent, Failed, Unknown> outcome;
    friend bool operator==(const MailSendResult&, const MailSendResult&) = default;
};

struct SMTPReply {
    int code = 0;                    // the last line's first three digits; 0 when they are none
    std::vector<std::string> lines;  // whole lines, code included, without line ends
    friend bool operator==(const SMTPReply&, const SMTPReply&) = default;
};

// Frames server replies out of received bytes: lines end in LF (a CR before it is dropped), and
// a line whose fourth character is "-" is followed by more lines of the same reply. Every received
// byte is looked at once, however the bytes are cut into chunks.
class SMTPReader {
public:
    void append(std::string_view bytes) { buffer_ += bytes; }
    // The bytes of the reply coming in: its lines already framed and what is left of them.
    std::size_t buffered() const { return framed_ + buffer_.size() - taken_; }
    std::optional<SMTPReply> next();

private:
    void drop();

    std::string buffer_;
    std::size_t taken_ = 0;     // bytes at the front of buffer_ already framed into lines
    std::size_t searched_ = 0;  // how far buffer_ was searched for the end of the next line
    std::size_t framed_ = 0;    // the received bytes of lines_
    std::vector<std::string> lines_;
};

// One SMTP conversation over an open TLS stream: greeting, EHLO, AUTH PLAIN or LOGIN with an app
// password, the envelope, the data and QUIT. Blocks the calling thread; the caller closes the
// transport afterwards.
class SMTPSession {
public:
    explicit SMTPSession(IMAPTransport& transport) : transport_(transport) {}

    MailSendResult deliver(const std::string& user, const std::string& password, const std::string& from,
                           const std::vector<std::string>& to, const std::string& message, const std::string& id);

    static std::set<std::string> authMethods(const SMTPReply& ehlo);
    static MailSendResult refused(const SMTPReply& reply);

private:
    SMTPReply read();
    SMTPReply command(const std::string& line);

    IMAPTransport& transport_;
    SMTPReader reader_;
};

}  // namespace kettlemoor
