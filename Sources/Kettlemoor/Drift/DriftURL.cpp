#include "Kettlemoor/Drift/DriftURL.hpp"

#include <algorithm>
#include <cctype>

namespace kettlemoor {

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters that may appear in a URL outside the host's brackets; bytes of non-ASCII text are let
// through as an internationalised address.
bool allowedCharacter(unsigned char c) {
    if (c >= 0x80) return true;
    if (c <= 0x20 || c == 0x7f) return false;
    static constexpr std::string_view refused = "\"<>\\^`{|}";
    return refused.find(static_cast<char>(c)) == std::string_view::npos;
}

bool wellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!allowedCharacter(c)) return false;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    return true;
}

std::optional<std::string> schemeOf(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto candidate = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(candidate.front()))) return std::nullopt;
    const bool valid = std::all_of(candidate.begin(), candidate.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (!valid) return std::nullopt;
    return std::string(candidate);
}

}  // namespace

std::optional<DriftURL> DriftURL::parse(std::string_view text) {
    if (!wellFormed(text)) return std::nullopt;
    DriftURL url;
    std::string_view rest = text;
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (fragment.find('#') != std::string_view::npos) return std::nullopt;
        url.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    url.scheme = schemeOf(rest);
    if (url.scheme) rest.remove_prefix(url.scheme->size() + 1);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            url.user = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        std::string_view port;
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            url.host = std::string(authority.substr(1, close - 1));
            const auto after = authority.substr(close + 1);
            if (!after.empty() && after.front() != ':') return std::nullopt;
            if (!after.empty()) port = after.substr(1);
        } else {
            const auto colon = authority.find(':');
            url.host = std::string(authority.substr(0, colon));
            if (colon != std::string_view::npos) port = authority.substr(colon + 1);
            if (url.host->find_first_of("[]") != std::string::npos) return std::nullopt;
        }
        if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return std::nullopt;
        }
    }
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    url.path = std::string(rest);
    return url;
}

std::string DriftURL::withoutQuery(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("?#")));
}

}  // namespace kettlemoor
