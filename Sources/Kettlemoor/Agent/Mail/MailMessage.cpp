/*
 * Writes a draft as the text of an Internet message and supplies the checks and small formats that
 * sending needs around it. build() puts the headers in order, passing names and subject through
 * the helpers that flatten line breaks and encode what plain ASCII can't carry, then adds a blank
 * line and the Base64 body. Addresses and the message id go in as given, so the caller has to
 * check them first with isPlainAddress() and make the id with messageID(). The functions share no
 * state and can be called independently.
 */
#include "Kettlemoor/Agent/Mail/MailMessage.hpp"

#include <algorithm>
#include <memory>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::MailMessage {

namespace tm = textmatch;

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::size_t maxPlainName = 60;
constexpr std::size_t wordBytes = 40;  // a word's chunk stays below this many bytes

// Bytes of a multi-byte UTF-8 character fall outside this range whether char is signed or not; so
// do tabs and line breaks.
bool printableASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A raw line break would end the header and let the rest of the text pass as a new one. Each
// character is replaced singly, so CR LF becomes two spaces.
std::string withoutLineBreaks(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\r', ' ');
    std::replace(result.begin(), result.end(), '\n', ' ');
    return result;
}

// Text holding "=?" is encoded even when it is plain ASCII, since a mail reader could otherwise
// take it for an encoded word and decode it.
bool needsWords(std::string_view text) {
    return tessel::text::characterCount(text) > maxPlainName || tm::contains(text, "=?") || !printableASCII(text);
}

std::string joinedMailboxes(const std::vector<Recipient>& recipients) {
    std::string text;
    for (const Recipient& r : recipients) {
        // The line break and space after the comma fold the header, so a long list continues on a
        // new line and still reads as one field.
        if (!text.empty()) text += std::string(",") + std::string(crlf) + " ";
        text += mailbox(r.name, r.address);
    }
    return text;
}

std::string bodyBase64(std::string_view body) {
    // CR LF must be reduced before a lone CR, or each CR LF would count as two breaks. "a\r\nb\rc"
    // becomes "a\nb\nc" here, and the next step writes both breaks as CR LF.
    const std::string normal = tm::replacingAll(tm::replacingAll(std::string(body), "\r\n", "\n"), "\r", "\n");
    const std::string lines = tm::replacingAll(normal, "\n", "\r\n");
    const std::string encoded = updatecrypto::encodeBase64(lines);
    std::string wrapped;
    // Base64 lines in a mail may hold at most 76 characters: 100 encoded characters give lines of
    // 76 and 24. An empty body gives no line at all.
    for (std::size_t at = 0; at < encoded.size(); at += 76) {
        if (at) wrapped += crlf;
        wrapped += encoded.substr(at, 76);
    }
    return wrapped;
}

}  // namespace

std::string words(std::string_view text) {
    std::vector<std::string> chunks;
    std::string chunk;
    for (const char32_t scalar : tessel::text::codePoints(text)) {
        const std::string bytes = tessel::text::encodeUTF8(std::u32string_view(&scalar, 1));
        // Cuts only between code points, so each word decodes to valid UTF-8 by itself. Hangul
        // syllables take 3 bytes: 13 make 39 and fit, while a 14th would make 42 and starts the
        // next chunk. 39 bytes become 52 Base64 characters, 64 with the markers, under the limit
        // of 75 for one word.
        if (chunk.size() + bytes.size() >= wordBytes) {
            chunks.push_back(std::move(chunk));
            chunk.clear();
        }
        chunk += bytes;
    }
    chunks.push_back(std::move(chunk));
    std::string result;
    for (const std::string& piece : chunks) {
        if (!result.empty()) result += std::string(crlf) + " ";
        result += "=?UTF-8?B?" + updatecrypto::encodeBase64(piece) + "?=";
    }
    return result;
}

std::string mailbox(const std::optional<std::string>& name, std::string_view address) {
    const std::string trimmed = tessel::text::trimmed(name.value_or(""));
    if (trimmed.empty()) return std::string(address);
    const std::string bracketedAddress = " <" + std::string(address) + ">";
    if (tessel::text::characterCount(trimmed) <= maxPlainName && printableASCII(trimmed)) {
        // Backslashes are doubled first; the other way round, those added before the quotes would
        // be doubled as well.
        const std::string escaped = tm::replacingAll(tm::replacingAll(trimmed, "\\", "\\\\"), "\"", "\\\"");
        return "\"" + escaped + "\"" + bracketedAddress;
    }
    const std::string flat = withoutLineBreaks(trimmed);
    return (needsWords(flat) ? words(flat) : flat) + bracketedAddress;
}

std::string dateHeader(double date, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The fixed locale keeps day and month names in English, as mail requires, whatever language
    // the computer uses.
    icu::SimpleDateFormat format(icu::UnicodeString("EEE, d MMM yyyy HH:mm:ss Z"), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return {};
    format.setTimeZone(zone);
    icu::UnicodeString text;
    // ICU counts milliseconds, while date is in seconds.
    format.format(date * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string messageID(std::string_view seed, std::string_view from) {
    std::string domain = "localhost";
    std::size_t end = from.size();
    // Looks backwards for the last piece between at signs that isn't empty. "x@y" gives "y"; "x@"
    // has nothing after its sign, so the search moves on and gives "x". Only when no piece is left
    // does "localhost" remain.
    while (end > 0) {
        const std::size_t at = from.rfind('@', end - 1);
        const std::size_t start = at == std::string_view::npos ? 0 : at + 1;
        if (end > start) {
            domain = std::string(from.substr(start, end - start));
            break;
        }
        if (at == std::string_view::npos) break;
        end = at;
    }
    return "<" + tm::lower(seed) + "@" + domain + ">";
}

std::optional<std::string> bracketed(std::string_view id) {
    std::string_view text = id;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const auto angle = [](char c) { return c == '<' || c == '>'; };
    while (!text.empty() && angle(text.front())) text.remove_prefix(1);
    while (!text.empty() && angle(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // An inner space, line break or angle bracket rejects the whole id, so two ids in one string
    // yield none and nothing can break out of the header.
    const bool clean = std::all_of(text.begin(), text.end(), [&](char c) { return c >= 0x21 && c <= 0x7E && !angle(c); });
    if (!clean) return std::nullopt;
    return "<" + std::string(text) + ">";
}

bool isPlainAddress(std::string_view address) {
    if (std::count(address.begin(), address.end(), '@') != 1) return false;
    const std::size_t at = address.find('@');
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    // The dot test comes before front() and also rules out an empty domain, on which front() would
    // be undefined.
    if (local.empty() || domain.find('.') == std::string_view::npos || domain.front() == '.') return false;
    constexpr std::string_view special = "<>(),;:\\\"[]";
    return std::all_of(address.begin(), address.end(), [&](char c) {
        return c >= 0x21 && c <= 0x7E && special.find(c) == std::string_view::npos;
    });
}

std::string dotStuffed(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size() + bytes.size() / 64);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // SMTP ends the data at a line with a single dot, and the receiver removes one leading dot
        // from other lines. "a\n.b" is therefore sent as "a\n..b".
        if (bytes[i] == '.' && (i == 0 || bytes[i - 1] == '\n')) result += '.';
        result += bytes[i];
    }
    return result;
}

std::string build(const Fields& mail, const icu::TimeZone& zone) {
    std::vector<std::string> headers{
        "Date: " + dateHeader(mail.date, zone),
        "From: " + mailbox(mail.fromName, mail.from),
        "To: " + joinedMailboxes(mail.to),
    };
    if (!mail.cc.empty()) headers.push_back("Cc: " + joinedMailboxes(mail.cc));
    const std::string subject = withoutLineBreaks(mail.subject);
    headers.push_back("Subject: " + (needsWords(subject) && !subject.empty() ? words(subject) : subject));
    headers.push_back("Message-ID: " + mail.messageID);
    // An id that bracketed() refuses drops both reply headers; the mail then goes out as a new
    // one.
    if (const auto id = mail.inReplyTo ? bracketed(*mail.inReplyTo) : std::nullopt) {
        headers.push_back("In-Reply-To: " + *id);
        headers.push_back("References: " + *id);
    }
    headers.push_back("MIME-Version: 1.0");
    headers.push_back("Content-Type: text/plain; charset=UTF-8");
    headers.push_back("Content-Transfer-Encoding: base64");

    std::string message;
    for (const std::string& line : headers) message += line + std::string(crlf);
    // The empty line separates headers from body; without it the Base64 text would be read as
    // further headers.
    message += crlf;
    message += bodyBase64(mail.body);
    message += crlf;
    return message;
}

}  // namespace kettlemoor::MailMessage
