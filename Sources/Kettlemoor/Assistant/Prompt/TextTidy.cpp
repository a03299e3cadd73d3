// AssistantPrompt::plain, degenerate and squeeze: what a speech bubble can show, and the normal
// form of exact comparisons.

#include <set>
#include <sstream>

#include <unicode/uchar.h>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AssistantPrompt {

namespace tm = textmatch;

namespace {

// The bound at 0x2100 keeps signs such as © (U+00A9), which carry the emoji property but are
// ordinary text. The joiner U+200D and the selector U+FE0F count as emoji so that they do not stay
// behind when the pictures around them go.
bool isEmoji(char32_t c) {
    const auto u = static_cast<UChar32>(c);
    return u_hasBinaryProperty(u, UCHAR_EMOJI_PRESENTATION) || (c > 0x2100 && u_hasBinaryProperty(u, UCHAR_EMOJI)) ||
           c == 0x200D || c == 0xFE0F;
}

bool endsSentence(std::string_view line) {
    return tm::endsWithAny(line, {".", "!", "?", "~", "…"});
}

// Looks through one closing quote before adding a period: "좋아!" in quotes stays as it is, while
// "좋아" in quotes gets a period after the quote.
std::string closed(const std::string& line) {
    if (endsSentence(line)) return line;
    for (const auto quote : {"\"", "'", "”", "’", "」", "』"}) {
        if (!tm::endsWith(line, quote)) continue;
        const std::string_view before = std::string_view(line).substr(0, line.size() - std::string_view(quote).size());
        return tm::endsWithAny(before, {".", "!", "?", "…"}) ? line : line + ".";
    }
    return line + ".";
}

}  // namespace

std::string plain(std::string_view text) {
    // Removes the stars together with what they enclose, so *웃음* vanishes whole. Since a newline
    // ends the run, bullet stars on neighbouring lines cannot pair up.
    static const tm::Pattern starred(R"(\*[^*\n]{0,40}\*)");
    static const tm::Pattern bracketed(R"(\[[^\]\n]{0,40}\])");
    static const tm::Pattern listMarker(R"((?m)^\s*(?:[*\-•·]|\d{1,2}[.)])\s+)");
    static const tm::Pattern spaces(" {2,}");

    std::string s = tm::replacingAll(tm::replacingAll(std::string(text), "**", ""), "__", "");
    s = starred.replacingAll(s, "");
    s = bracketed.replacingAll(s, "");
    s = listMarker.replacingAll(s, "");
    std::u32string kept;
    for (const char32_t c : tessel::text::codePoints(s)) {
        if (!isEmoji(c) || (c >= U'0' && c <= U'9') || c == U'#') kept.push_back(c);
    }
    s = tm::replacingAll(tessel::text::encodeUTF8(kept), "*", "");

    std::vector<std::string> lines;
    std::istringstream stream(s);
    for (std::string line; std::getline(stream, line);) {
        line = tm::trimmedBlanks(tessel::text::trimmed(line));
        if (!line.empty()) lines.push_back(line);
    }
    std::string joined;
    for (const auto& line : lines) {
        if (!joined.empty()) joined += ' ';
        // Only joined lines need an end mark: "커피" and "차!" on two lines become "커피. 차!", but "커피"
        // alone stays bare.
        joined += lines.size() > 1 ? closed(line) : line;
    }
    return spaces.replacingAll(joined, " ");
}

bool degenerate(std::string_view text) {
    // Runs of numbers shrink to one "#" first, so a row of equal figures is not taken for a loop.
    static const tm::Pattern numbers(R"([\d,.]+(?:\s*[\d,.]+)*)");
    // Needs a unit of 2 to 12 characters four times in a row. Eight 하 match as four pairs; six do
    // not.
    static const tm::Pattern loop(R"((.{2,12}?)\s*(?:\1\s*){3,})");
    if (loop.found(numbers.replacingAll(text, "#"))) return true;
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) words.push_back(word);
    if (words.size() < 8) return false;
    const std::set<std::string> distinct(words.begin(), words.end());
    // Integer form of "fewer than 30 % distinct": of ten words, two distinct give 20 < 30 and
    // count, three give 30 < 30 and do not.
    return distinct.size() * 10 < words.size() * 3;
}

// Drops white space and the five listed marks after lower-casing, so "안녕, Bori!" and "안녕 bori"
// both become "안녕bori". Other marks, such as "…", stay and still tell texts apart.
std::string squeeze(std::string_view text) {
    std::u32string out;
    for (const char32_t c : tessel::text::codePoints(tm::lower(text))) {
        if (u_isUWhiteSpace(static_cast<UChar32>(c)) || std::u32string_view(U",.?!~").find(c) != std::u32string_view::npos) {
            continue;
        }
        out.push_back(c);
    }
    return tessel::text::encodeUTF8(out);
}

}  // namespace kettlemoor::AssistantPrompt
