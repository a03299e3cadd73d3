#include "Kettlemoor/Services/Text/SocialText.hpp"

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::SocialText {
namespace {

// The listed invisible and direction scalars are all format characters (Cf), and every line
// break but the two separators is a control (Cc).
bool removed(char32_t c) {
    return tessel::text::isControl(c) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string clean(std::string_view text, std::size_t max) {
    std::u32string kept = tessel::text::codePoints(text);
    std::erase_if(kept, removed);
    const std::string trimmed = tessel::text::trimmed(tessel::text::encodeUTF8(kept));
    return tessel::text::characterCount(trimmed) > max ? tessel::text::prefix(trimmed, max) : trimmed;
}

}  // namespace kettlemoor::SocialText
