// Mail/IMAP holds the read-only IMAP session, its framer and parsers.
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"

// The Date header (RFC 5322), with the usual liberties senders take.
namespace kettlemoor::IMAPParse {

std::optional<double> date(std::string_view value) {
    static const textmatch::Pattern trailingComment(R"(\s*\([^)]*\)\s*$)");
    std::string text = textmatch::trimmedBlanks(trailingComment.replacingAll(value, ""));
    if (const auto comma = text.find(','); comma != std::string::npos)
        text = textmatch::trimmedBlanks(std::string_view(text).substr(comma + 1));
    const icu::UnicodeString unicode = icutext::unicode(text);
    const icu::Locale posix("en_US_POSIX");
    for (const char* pattern : {"d MMM yyyy HH:mm:ss Z", "d MMM yyyy HH:mm Z", "d MMM yyyy HH:mm:ss zzz"}) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat format(icu::UnicodeString(pattern), posix, status);
        if (U_FAILURE(status)) continue;
        format.setLenient(false);
        icu::ParsePosition position(0);
        const UDate moment = format.parse(unicode, position);
        // The whole text must be read: a prefix that happens to parse is not the date.
        if (position.getErrorIndex() < 0 && position.getIndex() == unicode.length()) return moment / 1000.0;
    }
    return std::nullopt;
}

}  // namespace kettlemoor::IMAPParse
