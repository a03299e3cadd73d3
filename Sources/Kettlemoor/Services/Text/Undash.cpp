/*
 * Rewrites long dashes in one pass over the code points, choosing each replacement from what has
 * already been written and what comes next. Text without such dashes is returned unchanged.
 */
#include "Kettlemoor/Services/Text/Undash.hpp"

#include <unicode/uchar.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

bool isDash(char32_t c) { return c == U'\u2014' || c == U'\u2015'; }
bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }
bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}
bool isNumber(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

// Looks at the unbroken text at the end of the output; after a blank that is empty, so a dash set
// apart from an address still counts as punctuation.
bool lastWordIsAddress(const std::u32string& out) {
    std::size_t start = out.size();
    while (start > 0 && !u_isUWhiteSpace(static_cast<UChar32>(out[start - 1]))) --start;
    return out.find(U"://", start) != std::u32string::npos;
}

}  // namespace

std::string undash(std::string_view text) {
    const std::u32string in = tessel::text::codePoints(text);
    if (in.find_first_of(U"\u2014\u2015") == std::u32string::npos) return std::string(text);

    std::u32string out;
    bool code = false;
    for (std::size_t i = 0; i < in.size();) {
        const char32_t c = in[i];
        // Each backtick toggles code, so an unclosed one protects the rest of the text.
        if (c == U'`') code = !code;
        if (code || !isDash(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        // A run of dashes is treated as one.
        std::size_t next = i;
        while (next < in.size() && isDash(in[next])) ++next;
        if (lastWordIsAddress(out)) {
            out.append(in, i, next - i);
            i = next;
            continue;
        }
        while (!out.empty() && isBlank(out.back())) out.pop_back();
        while (next < in.size() && isBlank(in[next])) ++next;
        const bool lineStart = out.empty() || isLineBreak(out.back());
        const bool textFollows = next < in.size() && !isLineBreak(in[next]);
        // A dash opening a line becomes a list mark, or vanishes if nothing follows it.
        if (lineStart) {
            if (textFollows) out += U"- ";
        } else if (!textFollows) {
            // the dash ended the line: it goes with the blanks before it
        } else if (isNumber(out.back()) && isNumber(in[next])) {
            // Between numbers it marks a range: 3, a dash and 5 become "3~5", with the blanks
            // dropped.
            out += U"~";
        } else if (std::u32string_view(U",.!?~:;").find(out.back()) != std::u32string_view::npos) {
            // The mark already there does the pausing, so a comma would double it.
            out += U" ";
        } else {
            out += U", ";
        }
        i = next;
    }
    return tessel::text::encodeUTF8(out);
}

}  // namespace kettlemoor
