#include <optional>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"

// MIME encoded words in header values: =?charset?B or Q?payload?=
namespace kettlemoor::IMAPParse {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string q(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(c == '_' ? ' ' : c);
        }
    }
    return bytes;
}

std::string b(std::string payload) {
    while (payload.size() % 4 != 0) payload.push_back('=');
    return updatecrypto::decodeBase64(payload).value_or("");
}

bool onlyWhiteSpace(std::string_view gap) {
    static const textmatch::Pattern whiteSpace(R"(^\s*$)");
    return gap.empty() || whiteSpace.found(gap);
}

struct Pending {
    std::string charset;
    std::string bytes;
    std::string raw;
};

void flush(std::optional<Pending>& pending, std::string& out) {
    if (!pending) return;
    const auto charset = encoding(pending->charset);
    const auto text = charset ? charset->decode(pending->bytes) : std::nullopt;
    out += text ? *text : pending->raw;
    pending.reset();
}

}  // namespace

std::string words(std::string_view value) {
    static const textmatch::Pattern encodedWord(R"(=\?([^?\s]+)\?([BbQq])\?([^?\s]*)\?=)");
    std::string out;
    std::optional<Pending> pending;
    std::size_t previous = 0;
    for (const auto& match : encodedWord.all(value)) {
        const std::string_view gap = value.substr(previous, match.begin - previous);
        const std::string_view raw = value.substr(match.begin, match.end - match.begin);
        previous = match.end;
        std::string charset = match.groups[1].value_or("");
        charset = charset.substr(0, charset.find('*'));
        const std::string payload = match.groups[3].value_or("");
        const char letter = match.groups[2].value_or("B").front();
        std::string bytes = (letter == 'Q' || letter == 'q') ? q(payload) : b(payload);

        if (pending && onlyWhiteSpace(gap) &&
            textmatch::lower(pending->charset) == textmatch::lower(charset)) {
            pending->bytes += bytes;
            pending->raw.append(gap).append(raw);
            continue;
        }
        const bool joined = pending && onlyWhiteSpace(gap);
        flush(pending, out);
        if (!joined) out.append(gap);
        pending = Pending{std::move(charset), std::move(bytes), std::string(raw)};
    }
    flush(pending, out);
    out.append(value.substr(previous));
    return out;
}

}  // namespace kettlemoor::IMAPParse
