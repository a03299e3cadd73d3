/*
 * Computes the pause lengths of a slowing draw and tidies typed menu names; the two functions
 * share no state.
 */
#include "Kettlemoor/Services/Draws/LunchRules.hpp"

#include <algorithm>

#include "Platform/Text.hpp"

namespace kettlemoor::LunchRules {
namespace {

constexpr std::size_t kLongestName = 20;

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::vector<double> delays(int n) {
    std::vector<double> out;
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    // The divisor is at least 1, so n = 1 gives the single pause 0.05 rather than 0 / 0; n = 3
    // gives 0.05, 0.09, 0.37.
    const double last = static_cast<double>(std::max(n, 2) - 1);
    for (int i = 0; i < n; ++i) {
        const double x = i / last;
        out.push_back(0.32 * x * x * x + 0.05);
    }
    return out;
}

std::optional<std::string> clean(std::string_view text) {
    std::u32string joined;
    bool pendingSpace = false;
    for (const char32_t c : platform::text::codePoints(text)) {
        if (isWhiteSpace(c)) {
            // A space is owed only once a word has begun and is written when the next word starts,
            // so leading and trailing white space vanish.
            pendingSpace = !joined.empty();
            continue;
        }
        if (pendingSpace) joined.push_back(U' ');
        pendingSpace = false;
        joined.push_back(c);
    }
    if (joined.empty()) return std::nullopt;
    return platform::text::prefix(platform::text::encodeUTF8(joined), kLongestName);
}

}  // namespace kettlemoor::LunchRules
