/*
 * Answers keyword questions on UTF-8 bytes and hands regular expressions to ICU, which works on
 * UTF-16. Each regex call converts the text, runs a fresh matcher with a time limit, and converts
 * offsets and groups back to UTF-8. A regex that does not compile leaves its pointer empty:
 * searches then find nothing and replacements return the text as it came. ICU reports errors
 * through one status that is passed from call to call and checked before results are handed out.
 */
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

#include <cstdint>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::textmatch {

namespace {

// ICU counts match steps in units of roughly a millisecond; a search of normal chat text takes
// far less than this.
constexpr int32_t searchLimit = 2000;

using icutext::unicode;
using icutext::utf8;

// Measures the UTF-8 length of everything before a UTF-16 index: in "가a", index 1 gives byte 3 and
// index 2 gives byte 4. The prefix is converted anew on each call, so the cost grows with the
// index.
std::size_t byteOffset(const icu::UnicodeString& text, int32_t index) {
    std::string prefix;
    text.tempSubString(0, index).toUTF8String(prefix);
    return prefix.size();
}

}  // namespace

std::string lower(std::string_view text) { return tessel::text::lowered(text); }

std::string compact(std::string_view text) {
    std::u32string out;
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) out.push_back(c);
    }
    return tessel::text::encodeUTF8(out);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool containsAny(std::string_view text, const Words& words) {
    for (const auto word : words) {
        if (contains(text, word)) return true;
    }
    return false;
}

bool containsWord(std::string_view text, std::string_view word) {
    const auto latin = [&](std::size_t i) {
        // The end of the text counts as a break. So do Hangul bytes, which are 0x80 or above in
        // UTF-8 and fall outside the three ranges.
        if (i >= text.size()) return false;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (word.empty()) return false;
    // A rejected hit only moves the search on by one byte. For "cat" in "concat cats" the first
    // hit follows an "n" and is skipped; the second runs to the end of the text after its "s" and
    // counts.
    for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        if (at > 0 && latin(at - 1)) continue;
        std::size_t end = at + word.size();
        if (end < text.size() && text[end] == 's') ++end;
        if (!latin(end)) return true;
    }
    return false;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool endsWithAny(std::string_view text, const Words& suffixes) {
    for (const auto suffix : suffixes) {
        if (text.ends_with(suffix)) return true;
    }
    return false;
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
    // An empty needle is found at every position, so the loop below would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends. Text that only
    // forms through a replacement is not revisited: removing "ab" from "aabb" leaves "ab".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string trimmedBlanks(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    // Without this, text of blanks alone would pass npos to substr, which throws.
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

std::size_t characters(std::string_view text) { return tessel::text::characterCount(text); }

// Covers the precomposed syllables only; a single letter such as ㅋ (U+314B) is outside.
bool isHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

Pattern::Pattern(std::string_view regex) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse;
    pattern_.reset(icu::RegexPattern::compile(unicode(regex), 0, parse, status));
    if (U_FAILURE(status)) pattern_.reset();
}

// Defined here because the header only forward-declares RegexPattern, and unique_ptr needs the
// complete type to delete it.
Pattern::~Pattern() = default;

std::vector<Match> Pattern::search(std::string_view text, std::size_t limit) const {
    std::vector<Match> matches;
    if (!pattern_) return matches;
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(u, status));
    if (U_FAILURE(status)) return matches;
    matcher->setTimeLimit(searchLimit, status);
    // The limit is tested first, so no further find runs once enough matches are held; first()
    // relies on this by asking for one.
    while (matches.size() < limit && matcher->find(status) && U_SUCCESS(status)) {
        Match match;
        match.begin = byteOffset(u, matcher->start(status));
        match.end = byteOffset(u, matcher->end(status));
        for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
            // ICU gives -1 for a group that took no part in the match. It stays nullopt, which
            // keeps it apart from a group that matched empty text.
            if (matcher->start(g, status) < 0) {
                match.groups.emplace_back();
            } else {
                match.groups.emplace_back(utf8(matcher->group(g, status)));
            }
        }
        matches.push_back(std::move(match));
    }
    // An error or time-out midway also discards the matches found before it, so a caller never
    // gets a partial list.
    if (U_FAILURE(status)) matches.clear();
    return matches;
}

std::vector<Match> Pattern::all(std::string_view text) const { return search(text, SIZE_MAX); }

std::optional<Match> Pattern::first(std::string_view text) const {
    auto matches = search(text, 1);
    if (matches.empty()) return std::nullopt;
    return std::move(matches.front());
}

bool Pattern::found(std::string_view text) const { return first(text).has_value(); }

std::string Pattern::replacingAll(std::string_view text, std::string_view replacement) const {
    if (!pattern_) return std::string(text);
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(u, status));
    if (U_FAILURE(status)) return std::string(text);
    matcher->setTimeLimit(searchLimit, status);
    const icu::UnicodeString out = matcher->replaceAll(unicode(replacement), status);
    if (U_FAILURE(status)) return std::string(text);
    return utf8(out);
}

}  // namespace kettlemoor::textmatch
