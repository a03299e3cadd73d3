#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPMail.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"
#include "Kettlemoor/Mail/MailCharset.hpp"

// What a mail server sends, read down to the few facts the program keeps. Pure functions.
namespace kettlemoor::IMAPParse {

// One untagged FETCH response with a UID and a header block literal; none for anything else.
std::optional<IMAPMail> mail(const IMAPResponse& response);
// A raw header block: lower-case name to unfolded, decoded, trimmed value (the last one wins).
std::map<std::string, std::string> headers(std::string_view block);
// The value with its MIME encoded words decoded; adjacent words of one charset are joined before
// decoding, and a word that cannot be decoded stays as written.
std::string words(std::string_view value);
// A Date header's moment in seconds since 1970, or none.
std::optional<double> date(std::string_view value);
std::optional<MailCharset> encoding(std::string_view charset);
// The display name of a decoded From value, else the local part of its address.
std::string sender(std::string_view from);

}  // namespace kettlemoor::IMAPParse
