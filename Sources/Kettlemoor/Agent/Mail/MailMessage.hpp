#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

// An agent's mail as the bytes of an Internet message: one plain-text UTF-8 part in Base64, and
// headers that never carry raw non-ASCII text or a line break taken from the draft.
namespace kettlemoor::MailMessage {

struct Fields {
    std::string from;
    std::optional<std::string> fromName;
    std::vector<Recipient> to;
    std::vector<Recipient> cc;
    std::string subject;
    std::string body;
    std::string messageID;  // with its angle brackets
    std::optional<std::string> inReplyTo;
    double date = 0;  // seconds since 1970
};

// Every line break written is CR LF.
std::string build(const Fields& mail, const icu::TimeZone& zone);

// One local part, one "@", a dotted domain, and none of the characters that change an address
// header's meaning.
bool isPlainAddress(std::string_view address);
// "<uuid@domain>"; seed is a UUID's canonical text.
std::string messageID(std::string_view seed, std::string_view from);
// "Sat, 5 Dec 2026 09:30:00 +0900".
std::string dateHeader(double date, const icu::TimeZone& zone);
// RFC 2047 B words of at most 39 bytes each, folded onto continuation lines.
std::string words(std::string_view text);
std::string mailbox(const std::optional<std::string>& name, std::string_view address);
// The id between angle brackets, or none when nothing usable is left.
std::optional<std::string> bracketed(std::string_view id);
// A "." at the start of the data or of a line is doubled for the SMTP data phase.
std::string dotStuffed(std::string_view bytes);

}  // namespace kettlemoor::MailMessage
