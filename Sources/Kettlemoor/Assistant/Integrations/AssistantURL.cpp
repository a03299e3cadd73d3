// Assistant/Integrations holds calendar link, to-dos, phone pushes, meeting mute, say URLs.
#include "Kettlemoor/Assistant/Integrations/AssistantURL.hpp"

#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AssistantURL {
namespace {

constexpr std::size_t maxCharacters = 200;

// Views into the URL given to split(), valid only while its characters are. A URL without "?" has
// no query, while one that ends in "?" has an empty one.
struct Parts {
    std::string_view scheme;
    std::string_view host;
    std::optional<std::string_view> query;
};

// Folds A to Z only, whatever the locale; the bytes of UTF-8 sequences stay as they are.
std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// scheme://[user@]host[:port][/path][?query][#fragment]; none without a scheme.
std::optional<Parts> split(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    Parts parts{url.substr(0, colon), {}, std::nullopt};
    for (const char c : parts.scheme) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                             c == '-' || c == '.';
        if (!allowed) return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 1);
    // The fragment goes first, since a "?" behind "#" belongs to it: "//say#a?text=b" has no
    // query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        parts.query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    // The query is already cut off here; otherwise a "/", "@" or ":" in the spoken text would be
    // taken for a part of the address.
    if (rest.starts_with("//")) {
        const std::string_view afterSlashes = rest.substr(2);
        std::string_view authority = afterSlashes.substr(0, afterSlashes.find('/'));
        // The user part has to go before the port is looked for: "a:b@say:80" becomes "say:80" and
        // then "say", while cutting at the first colon right away would leave "a".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        if (const auto port = authority.find(':'); port != std::string_view::npos) authority = authority.substr(0, port);
        parts.host = authority;
    }
    return parts;
}

}  // namespace

std::optional<std::string> sayText(std::string_view url) {
    const auto parts = split(url);
    if (!parts || asciiLowered(parts->scheme) != "bramblewick" || asciiLowered(parts->host) != "say") return std::nullopt;
    if (!parts->query) return std::nullopt;
    std::string_view query = *parts->query;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const auto equals = item.find('=');
        // Names and values are decoded after the split, so an escaped "&" or "=" stays inside its
        // item. The first item named "text" decides: when it has no "=" or is blank, later ones
        // are not tried.
        if (platform::percentDecoded(item.substr(0, equals)) == "text") {
            if (equals == std::string_view::npos) return std::nullopt;
            const std::string text =
                tessel::text::trimmed(tessel::text::decodeUTF8(platform::percentDecoded(item.substr(equals + 1))));
            if (text.empty()) return std::nullopt;
            // The limit applies after trimming, so spaces around the text do not use it up.
            return tessel::text::prefix(text, maxCharacters);
        }
        if (amp == std::string_view::npos) return std::nullopt;
        query = query.substr(amp + 1);
    }
}

bool isMeet(std::string_view url) {
    const auto parts = split(url);
    return parts && parts->host == "meet";
}

}  // namespace kettlemoor::AssistantURL
