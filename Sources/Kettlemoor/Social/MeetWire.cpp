/*
 * Reduces typed text to the short form a chat line may have. The text is first split into lines of
 * code points, with invisible characters left out on the way, and then each line is trimmed, cut
 * and joined again as UTF-8.
 */
#include "Kettlemoor/Social/MeetWire.hpp"

#include <algorithm>
#include <vector>

#include "Platform/Text.hpp"

namespace kettlemoor::MeetWire {
namespace {

constexpr std::size_t kLineCharacters = 200;
constexpr std::size_t kLines = 3;

bool isInvisible(char32_t c) {
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF || c == 0x00AD;
}

// Starts with one line, so the result is not empty even for empty text. The '\r' of a "\r\n" pair
// is skipped and its '\n' makes the single break.
std::vector<std::u32string> lines(std::string_view text) {
    std::vector<std::u32string> result(1);
    const std::u32string points = platform::text::codePoints(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == U'\r' && i + 1 < points.size() && points[i + 1] == U'\n') continue;
        if (c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029 || c == 0x0085 || c == 0x0B || c == 0x0C) {
            result.emplace_back();
        } else if (!isInvisible(c)) {
            result.back().push_back(c);
        }
    }
    return result;
}

}  // namespace

std::string chat(std::string_view text) {
    std::string joined;
    std::size_t kept = 0;
    for (const auto& line : lines(text)) {
        const std::string cleaned =
            platform::text::prefix(platform::text::trimmed(platform::text::encodeUTF8(line)), kLineCharacters);
        if (cleaned.empty()) continue;
        // Empty lines were skipped above and do not count, so this stops at the fourth line that
        // has text.
        if (kept++ == kLines) break;
        if (!joined.empty()) joined += '\n';
        joined += cleaned;
    }
    return platform::text::prefix(joined, kLineCharacters);
}

}  // namespace kettlemoor::MeetWire
