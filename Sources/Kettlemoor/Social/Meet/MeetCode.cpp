// Social/Meet holds the remote meet: codes, keys, events, sealed relay wire, seats.
#include "Kettlemoor/Social/Meet/MeetCode.hpp"

#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::MeetCode {
namespace {

static_assert(alphabet.size() == 32, "one random byte masked to five bits picks a character without bias");

// The parts of an absolute URL, split as written: nothing is resolved or decoded.
struct URLParts {
    std::string scheme;
    std::string host;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The characters a URL may hold as written (RFC 3986: unreserved, reserved and "%").
bool isURLCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// True when each "%" is followed by two hex digits, which percentDecoded relies on.
bool validPercents(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // A "%" with fewer than two characters after it is refused, as in "%4"; this also keeps
        // the two reads below inside the text.
        if (i + 2 >= text.size()) return false;
        if (!std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        i += 2;
    }
    return true;
}

std::optional<URLParts> split(std::string_view url) {
    for (const char c : url) {
        if (!isURLCharacter(c)) return std::nullopt;
    }
    if (!validPercents(url)) return std::nullopt;
    const std::size_t colon = url.find(':');
    // An empty scheme is refused here, which also makes front() below valid.
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    URLParts parts;
    parts.scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(parts.scheme.front()))) return std::nullopt;
    for (const char c : parts.scheme) {
        if (!isSchemeCharacter(c)) return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 1);
    // The fragment has to go before the query is looked for, since a "?" after the "#" belongs to
    // the fragment.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
        parts.query = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        // With no slash the whole rest was authority and the path is empty.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User information is dropped up to the last "@", so that the host compared later is the
        // real one and not a name written in front of it.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        // A bracketed IPv6 address has colons of its own, so an authority starting with "[" is
        // kept whole, port included.
        if (const std::size_t port = authority.rfind(':'); port != std::string_view::npos && !authority.starts_with('[')) {
            for (const char c : authority.substr(port + 1)) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            }
            authority = authority.substr(0, port);
        }
        parts.host = authority;
    }
    parts.path = rest;
    return parts;
}

// The caller must pass a hex digit; nothing is checked here. Both "f" and "F" give 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Expects text that passed validPercents. A "+" stays a plus and is not turned into a space.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// The first query item named "code" that has a value.
std::optional<std::string> codeItem(std::string_view query) {
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const std::size_t equals = item.find('=');
        // Items are cut at "&" and "=" before decoding, so an encoded separator such as %26 stays
        // inside its value. In "a=1&code=AB%43" the second item gives ABC.
        if (percentDecoded(item.substr(0, equals)) == "code") {
            if (equals == std::string_view::npos) return std::nullopt;
            return percentDecoded(item.substr(equals + 1));
        }
        if (amp == std::string_view::npos) return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

}  // namespace

std::string make() {
    std::string code;
    std::array<unsigned char, madeLength> bytes{};
    // Failure must throw: going on with the zeroed buffer would give a guessable code of thirteen
    // A's.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    // The mask keeps 0 to 31, and each index comes from exactly 8 of the 256 byte values. Byte 37
    // gives index 5, an F.
    for (const unsigned char byte : bytes) code.push_back(alphabet[byte & 31]);
    return code;
}

std::optional<std::string> normalized(std::string_view text) {
    icu::UnicodeString upper = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the user's language; under Turkish rules "i"
    // would become a dotted capital and be dropped below.
    upper.toUpper(icu::Locale::getRoot());
    std::string code;
    for (int32_t i = 0; i < upper.length(); ++i) {
        const char16_t c = upper.charAt(i);
        // Separators and other scripts are skipped one UTF-16 unit at a time; surrogate halves lie
        // outside both ranges.
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) code.push_back(static_cast<char>(c));
    }
    // The length is judged after the reduction, so "abcd-efgh-jkmn" passes with exactly 12
    // characters.
    if (code.size() < shortest || code.size() > longest) return std::nullopt;
    return code;
}

std::optional<std::string> parse(std::string_view text) {
    const std::string trimmed = tessel::text::trimmed(text);
    // A URL is judged only as an invite link and never falls through to normalized, where the
    // letters and digits of some unrelated link could add up to a code of valid length.
    if (trimmed.find("://") != std::string::npos && split(trimmed)) return code(trimmed);
    return normalized(trimmed);
}

std::optional<std::string> code(std::string_view url) {
    const auto parts = split(url);
    if (!parts) return std::nullopt;
    // In the program's own scheme the code is a query item; the path and fragment are not looked
    // at.
    if (parts->scheme == scheme) {
        if (parts->host != "meet" || !parts->query) return std::nullopt;
        const auto value = codeItem(*parts->query);
        return value ? normalized(*value) : std::nullopt;
    }
    // On the web page the code sits in the fragment, which browsers do not send to the server when
    // they fetch the page.
    if (parts->scheme != "https" || parts->host != host || parts->path != "/meet.html") return std::nullopt;
    if (!parts->fragment) return std::nullopt;
    return normalized(*parts->fragment);
}

std::string link(std::string_view code) {
    return "https://" + std::string(host) + "/meet.html#" + std::string(code);
}

}  // namespace kettlemoor::MeetCode
