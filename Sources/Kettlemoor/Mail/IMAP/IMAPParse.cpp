/*
 * Turns a framed FETCH response into the few facts kept about a message. The line text yields the
 * UID and the flags, while the first literal is split into header fields, which are unfolded
 * before their encoded words are decoded. The sender and the date are then read from those decoded
 * values. A response without a usable UID or without a literal gives none, but a missing header
 * only leaves its fact empty.
 */
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"

#include <charconv>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::IMAPParse {

namespace {

std::string_view trimmedOf(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string_view blanksTrimmed(std::string_view text) { return trimmedOf(text, " \t"); }

// The part of an address before its at sign.
std::string local(std::string_view address) {
    const std::string_view trimmed = trimmedOf(address, "<> ");
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        const auto at = std::min(trimmed.find('@', start), trimmed.size());
        if (at > start) return std::string(trimmed.substr(start, at - start));
        start = at + 1;
    }
    return std::string(trimmed);
}

// The block as text: UTF-8, else code page 949, else UTF-8 with replacement characters.
std::string blockText(std::string_view block) {
    std::string utf8 = tessel::text::decodeUTF8(block);
    // Decoding changes the bytes only where they were not valid UTF-8, so an equal result means
    // that nothing was replaced.
    if (utf8 == block) return utf8;
    if (const auto korean = MailCharset::named("euc-kr"))
        if (auto text = korean->decode(block)) return std::move(*text);
    return utf8;
}

}  // namespace

std::optional<IMAPMail> mail(const IMAPResponse& response) {
    static const textmatch::Pattern fetchLine(R"(^\* \d+ FETCH )");
    static const textmatch::Pattern uidItem(R"(UID \d+)");
    static const textmatch::Pattern flagsItem(R"(FLAGS \([^)]*\))");
    if (!fetchLine.found(response.text)) return std::nullopt;
    const auto uidMatch = uidItem.first(response.text);
    if (!uidMatch) return std::nullopt;
    // The 4 skips "UID ", so a match on "UID 42" leaves the two digits "42". A number too large
    // for the field fails in from_chars and gives none.
    const std::string_view digits =
        std::string_view(response.text).substr(uidMatch->begin + 4, uidMatch->end - uidMatch->begin - 4);
    IMAPMail mail;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), mail.uid);
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) return std::nullopt;
    if (response.literals.empty()) return std::nullopt;

    const auto flags = flagsItem.first(response.text);
    const std::string_view flagList =
        flags ? std::string_view(response.text).substr(flags->begin, flags->end - flags->begin) : std::string_view();
    mail.seen = flagList.find("\\Seen") != std::string_view::npos;
    const auto fields = headers(response.literals.front());
    const auto value = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = fields.find(name);
        if (found == fields.end()) return std::nullopt;
        return found->second;
    };
    mail.sender = sender(value("from").value_or(""));
    mail.subject = value("subject").value_or("");
    if (const auto when = value("date")) mail.date = date(*when);
    return mail;
}

std::map<std::string, std::string> headers(std::string_view block) {
    const std::string text = blockText(block);
    std::map<std::string, std::string> fields;
    // Points at the value that a folded line continues. It stays valid while fields are added,
    // because a std::map does not move its elements.
    std::string* last = nullptr;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto feed = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, feed - start);
        start = feed + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && last) {
            // The leading blank is kept, so that the words on either side of the fold stay apart.
            last->append(line);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = tessel::text::lowered(blanksTrimmed(line.substr(0, colon)));
        last = &(fields[name] = std::string(line.substr(colon + 1)));
    }
    // Decoding waits until all lines are joined, as adjacent encoded words may stand on different
    // folded lines.
    for (auto& [name, value] : fields) value = std::string(blanksTrimmed(words(value)));
    return fields;
}

std::optional<MailCharset> encoding(std::string_view charset) { return MailCharset::named(charset); }

std::string sender(std::string_view from) {
    const std::string_view value = blanksTrimmed(from);
    const auto angle = value.find('<');
    if (angle == std::string_view::npos) return local(value);
    const std::string_view name = trimmedOf(value.substr(0, angle), " \"'");
    if (name.empty()) return local(value.substr(angle));
    return textmatch::replacingAll(std::string(name), "\\\"", "\"");
}

}  // namespace kettlemoor::IMAPParse
