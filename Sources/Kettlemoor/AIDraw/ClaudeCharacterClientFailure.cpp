/*
 * Turns what Claude Code printed into a message for the user. failure lowercases the output and
 * tests it against groups of known phrases in a fixed order (usage limit, missing login, refused
 * credentials, unavailable model), and the first group that matches decides. For a usage limit it
 * also asks resetTime, which finds the end as a Unix timestamp or as a "resets ..." phrase and
 * rewrites it for the display locale where it can. Output that matches no group gives none, which
 * leaves the wording to the caller.
 */
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <memory>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using icutext::displayed;
using icutext::unicode;
using icutext::utf8;

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched
// and the result does not depend on the C locale.
std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
    return lower;
}

// The search is case-sensitive, so with lowercased text the pieces must be written in lower case
// too.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [&](std::string_view piece) { return text.find(piece) != std::string_view::npos; });
}



// The first match of pattern in text, or none.
std::optional<icu::UnicodeString> firstMatch(const char* pattern, const icu::UnicodeString& text, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), text, flags, status);
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status)) return std::nullopt;
    return matcher.group(status);
}

// Removes every match. If the pattern or the replacement fails, the text comes back unchanged, so
// the caller always has a phrase to go on with.
icu::UnicodeString replacingAll(const char* pattern, const icu::UnicodeString& text, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), text, flags, status);
    if (U_FAILURE(status)) return text;
    const auto replaced = matcher.replaceAll(icu::UnicodeString(), status);
    return U_FAILURE(status) ? text : replaced;
}


// The moment the whole phrase names in one of the formats Claude Code writes, shown with that
// format's template.
std::optional<std::string> parsedPhrase(const icu::UnicodeString& phrase) {
    struct Form {
        const char* format;
        const char* skeleton;
    };
    // Forms without a date are shown with a time-only skeleton. The 1970 date the parser fills in
    // for them therefore never reaches the user.
    static constexpr Form forms[] = {
        {"ha", "hmm"},           {"h:mma", "hmm"},           {"h a", "hmm"},
        {"h:mm a", "hmm"},       {"MMM d, ha", "MMMdhmm"},   {"MMM d, h:mma", "MMMdhmm"},
        {"MMM d 'at' ha", "MMMdhmm"}, {"MMM d 'at' h:mma", "MMMdhmm"},
    };
    for (const auto& form : forms) {
        UErrorCode status = U_ZERO_ERROR;
        // The phrase is English whatever the display locale is, so month names and AM/PM are read
        // with a fixed English locale.
        icu::SimpleDateFormat parser(icu::UnicodeString(form.format), icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status)) continue;
        parser.setLenient(false);
        icu::ParsePosition position(0);
        const UDate moment = parser.parse(phrase, position);
        // A form counts only if it uses up the whole phrase: "3pm tomorrow" fits "ha" for its
        // first 3 characters, but the rest would be lost, so it is passed over.
        if (position.getErrorIndex() >= 0 || position.getIndex() != phrase.length()) continue;
        return displayed(moment, form.skeleton);
    }
    return std::nullopt;
}

bool isTrimmed(UChar c) { return c == u'.' || u_isblank(c); }

// Works on the half-open range from start to end: " 3pm." gives start 1 and end 4, so "3pm". Text
// made only of dots and blanks gives an empty string.
icu::UnicodeString trimmedPhrase(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && isTrimmed(text.charAt(start))) ++start;
    while (end > start && isTrimmed(text.charAt(end - 1))) --end;
    return icu::UnicodeString(text, start, end - start);
}

std::string tokenProblem() {
    return tessel::L(
        "저장한 개인 토큰이 맞지 않거나 만료됐어요. 터미널에서 claude setup-token 으로 새 토큰을 만들어 설정 > Claude 연결에 넣어 주세요.");
}

}  // namespace

// token tells whether a personal token was in use. It chooses between advice to replace that token
// and advice to log in again.
std::optional<tessel::ArtFailure> ClaudeCharacterClient::failure(std::string_view output, bool token) {
    const std::string lower = lowercased(output);
    if (containsAny(lower, {"hit your limit", "usage limit", "limit reached", "rate_limit"})) {
        // resetTime gets the output as printed, not the lowercased copy, because its phrase may be
        // shown to the user word for word.
        const auto when = resetTime(output);
        const std::string part = when ? tessel::L("%@ 이후에", *when) : tessel::L("한도가 풀린 뒤");
        return tessel::ArtFailure(tessel::L("Claude 사용 한도에 도달했어요. %@ 다시 시도해 주세요.", part));
    }
    if (containsAny(lower, {"not logged in", "please run /login", "run /login", "authentication required"})) {
        return tessel::ArtFailure(token ? tokenProblem()
                                        : tessel::L("이 컴퓨터의 Claude Code에 로그인되어 있지 않아요. 터미널에서 claude 를 열어 /login "
                                                    "하거나, 설정 > Claude 연결에 개인 토큰을 넣어 주세요."));
    }
    if (containsAny(lower, {"invalid bearer token", "oauth token revoked", "oauth token has expired", "token_invalid",
                            "invalid api key", "authentication_error", "401 unauthorized", "api error: 401", "status 401"})) {
        return tessel::ArtFailure(token ? tokenProblem()
                                        : tessel::L("이 컴퓨터의 Claude Code 로그인이 만료됐어요. 터미널에서 claude 를 열어 /login 해 주세요."));
    }
    // The model's name must appear along with the error words, since "not found" alone could be
    // about a file or anything else.
    if (lower.find(model) != std::string::npos &&
        containsAny(lower, {"not_found", "not found", "does not exist", "not available", "invalid model", "isn't available"})) {
        return tessel::ArtFailure(tessel::L("이 계정에서는 %@ 모델을 쓸 수 없어요.", std::string(model)));
    }
    return std::nullopt;
}

std::optional<std::string> ClaudeCharacterClient::resetTime(std::string_view output) {
    const icu::UnicodeString text = unicode(output);
    if (const auto stamp = firstMatch(R"(limit reached\|\d{9,11})", text, 0)) {
        // Keeps what follows the bar: "limit reached|1750000000" gives 1750000000 seconds,
        // multiplied by 1000 below because UDate counts milliseconds. If the digits do not convert
        // in full, the search goes on with the phrase.
        const std::string digits = utf8(icu::UnicodeString(*stamp, stamp->lastIndexOf(u'|') + 1));
        double seconds = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
        if (error == std::errc() && end == digits.data() + digits.size()) return displayed(seconds * 1000.0, "MMMdhmm");
    }
    // The phrase ends at a line break, quote, middle dot or backslash. The last matters in JSON
    // output, where a line break is written as a backslash and n.
    const auto found = firstMatch(R"(resets (?:at )?[^\n"·\\]+)", text, UREGEX_CASE_INSENSITIVE);
    if (!found) return std::nullopt;
    // From the inside out: "resets at 3pm (UTC)." loses its lead-in, then the parenthesis, then
    // the dot, which leaves "3pm" for parsedPhrase.
    const auto phrase = trimmedPhrase(
        replacingAll(R"(\s*\([^)]*\))", replacingAll("^resets (at )?", *found, UREGEX_CASE_INSENSITIVE), 0));
    // A phrase in no known form is still shown as Claude Code wrote it, unless nothing is left of
    // it.
    if (auto moment = parsedPhrase(phrase)) return moment;
    if (phrase.isEmpty()) return std::nullopt;
    return utf8(phrase);
}

}  // namespace kettlemoor
