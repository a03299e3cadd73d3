/*
 * Looks in text for values such as codes, card numbers, passwords and keys, and for passages
 * copied from received messages. secrets tests one text against a set of patterns; its card test
 * goes further, cutting digit runs into groups and putting the joined groups through luhn.
 * forwarding takes the outgoing texts together, evens out white space on both sides with
 * collapsed, and slides a fixed window along each received line. The concern about an account
 * number beside transfer words is the one finding here that does not block.
 */
#include <unicode/uchar.h>

#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AgentGuard {

namespace {

using textmatch::Pattern;

const Pattern& otp() {
    // The lookarounds keep "otp" from matching inside a word such as "hotplate".
    static const std::string keyword = R"((?:인증|verification\s*code|보안코드|(?<![a-z])otp(?![a-z])))";
    // The "|" splits the whole pattern, giving keyword then digits or digits then keyword, with at
    // most 20 non-digits between. The digits must stand alone: a run of nine does not match.
    static const Pattern pattern(
        "(?i)" + keyword + R"([^0-9]{0,20}(?<![0-9])[0-9]{4,8}(?![0-9])|(?<![0-9])[0-9]{4,8}(?![0-9])[^0-9]{0,20})" +
        keyword);
    return pattern;
}

Concern blockingSecret(const char* message) { return {Concern::Kind::secret, tessel::L(message), true}; }

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// White-space runs become one space and the ends are trimmed.
std::u32string collapsed(std::u32string_view text) {
    std::u32string result;
    bool pendingSpace = false;
    for (const char32_t c : text) {
        if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: "  a \t b " becomes "a b".
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace) result += U' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

}  // namespace

bool luhn(std::string_view digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it < '0' || *it > '9') return false;
        int value = *it - '0';
        // Every second digit from the right is doubled, less 9 when that exceeds 9. For "59": 9
        // stays, 5 gives 10 and so 1, and the sum 10 passes.
        if (doubled) value = value * 2 > 9 ? value * 2 - 9 : value * 2;
        sum += value;
        doubled = !doubled;
    }
    // An empty string has sum 0 and passes, so callers must check the length themselves, as
    // hasCardNumber does.
    return sum % 10 == 0;
}

bool hasCardNumber(std::string_view text) {
    static const Pattern digitRun(R"([0-9]+(?:[ \-][0-9]+)*)");
    for (const auto& run : digitRun.all(text)) {
        std::vector<std::string> groups;
        std::string group;
        for (const char c : text.substr(run.begin, run.end - run.begin)) {
            if (c == ' ' || c == '-') {
                if (!group.empty()) groups.push_back(std::move(group));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // group is built.
                group.clear();
            } else {
                group += c;
            }
        }
        if (!group.empty()) groups.push_back(std::move(group));
        // Each group is tried as a start, because other digits may stand before the card: in "12
        // 4111 1111 1111 1111" the second start drops the 12 and leaves 16 digits that pass luhn.
        for (std::size_t start = 0; start < groups.size(); ++start) {
            std::string candidate;
            for (std::size_t next = start; next < groups.size(); ++next) {
                candidate += groups[next];
                // Adding groups only makes the candidate longer, so nothing more from this start
                // can fit.
                if (candidate.size() > 19) break;
                if (candidate.size() >= 13 && luhn(candidate)) return true;
            }
        }
    }
    return false;
}

std::vector<Concern> secrets(std::string_view text) {
    // The lookarounds keep these 13 digits from matching inside a longer run; the seventh must be
    // 1 to 4.
    static const Pattern rrn(R"((?<![0-9])[0-9]{6}-?[1-4][0-9]{6}(?![0-9]))");
    static const Pattern password(
        R"((?i)(?:비밀번호|패스워드|password)\s*(?:는|은|:|=)?\s*["']?[A-Za-z0-9!@#$%^&*_+.\-]{4,})");
    static const Pattern apiKey(
        R"(sk-[A-Za-z0-9_\-]{16,}|AKIA[A-Z0-9]{16}|ghp_[A-Za-z0-9]{20,}|AIza[A-Za-z0-9_\-]{30,})");
    static const Pattern account(
        R"((?<![0-9])[0-9]{2,6}-[0-9]{2,6}-[0-9]{2,8}(?![0-9])|(?<![0-9])[0-9]{10,14}(?![0-9]))");
    static const Pattern transferWord("(?i)송금|입금|이체");

    std::vector<Concern> concerns;
    if (otp().found(text)) concerns.push_back(blockingSecret("인증번호처럼 보이는 숫자가 있어서 보낼 수 없어요"));
    if (hasCardNumber(text)) concerns.push_back(blockingSecret("카드번호처럼 보이는 숫자가 있어서 보낼 수 없어요"));
    if (rrn.found(text)) concerns.push_back(blockingSecret("주민등록번호처럼 보이는 숫자가 있어서 보낼 수 없어요"));
    if (password.found(text)) concerns.push_back(blockingSecret("비밀번호가 들어 있어서 보낼 수 없어요"));
    if (apiKey.found(text)) concerns.push_back(blockingSecret("API 키처럼 보이는 값이 있어서 보낼 수 없어요"));
    // A phone number like 010-1234-5678 fits the account pattern too, so the digits count only
    // beside a transfer word in the same text. The concern does not block, but makes decide ask
    // for at least a confirmation.
    if (account.found(text) && transferWord.found(text)) {
        concerns.push_back({Concern::Kind::secret,
                            tessel::L("계좌번호와 송금 이야기가 있어요. 계좌가 맞는지 꼭 확인해 주세요"), false});
    }
    return concerns;
}

std::vector<Concern> forwarding(const std::vector<std::string>& outgoing, const std::vector<std::string>& received) {
    constexpr std::size_t window = 12;
    std::u32string haystack;
    for (std::size_t i = 0; i < outgoing.size(); ++i) {
        // Collapsed text holds no line break, so this separator keeps a window from matching
        // across the end of one text and the start of the next.
        if (i > 0) haystack += U'\n';
        haystack += collapsed(tessel::text::codePoints(outgoing[i]));
    }
    if (haystack.empty()) return {};
    for (const auto& text : received) {
        const auto points = tessel::text::codePoints(text);
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i <= points.size(); ++i) {
            // The pass at i == points.size() closes the last line, which may have no break after
            // it.
            if (i < points.size() && !isLineBreak(points[i])) continue;
            const auto line = collapsed(std::u32string_view(points).substr(lineStart, i - lineStart));
            lineStart = i + 1;
            // A line of 14 characters gives three windows, one shorter than 12 gives none. Adding
            // on the left avoids an unsigned underflow for short lines.
            for (std::size_t at = 0; at + window <= line.size(); ++at) {
                if (haystack.find(line.substr(at, window)) != std::u32string::npos) {
                    return {blockingSecret("받은 문자 내용을 그대로 보낼 수는 없어요")};
                }
            }
        }
    }
    return {};
}

}  // namespace kettlemoor::AgentGuard
