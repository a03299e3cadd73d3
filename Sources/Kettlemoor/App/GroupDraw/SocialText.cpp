/*
 * Filters text by code point, then trims its ends, then caps its length, so removed characters
 * never count towards the maximum.
 */
#include "Kettlemoor/App/GroupDraw/SocialText.hpp"

#include "TesselCore/Text.hpp"

namespace kettlemoor::SocialText {
namespace {

bool removed(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // controls, LF and CR among them
    if (c == 0x2028 || c == 0x2029) return true;             // line and paragraph separators
    // The range 200B to 200F includes the zero-width joiner, so an emoji joined from several falls
    // apart into its parts before the length is measured.
    return c == 0x00AD || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           c == 0x2060 || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string clean(std::string_view text, std::size_t max) {
    std::u32string kept;
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (!removed(c)) kept.push_back(c);
    }
    const std::string trimmed = tessel::text::trimmed(tessel::text::encodeUTF8(kept));
    return tessel::text::characterCount(trimmed) > max ? tessel::text::prefix(trimmed, max) : trimmed;
}

}  // namespace kettlemoor::SocialText
