/*
 * Reduces a name to a comparison key, working on whole code points so that Hangul syllables count
 * as one character each.
 */
#include "Kettlemoor/Agent/ContactsFinder.hpp"

#include <unicode/uchar.h>

#include "TesselCore/Text.hpp"

namespace kettlemoor::ContactsFinder {

std::string normalize(std::string_view name) {
    std::u32string kept;
    for (const char32_t c : tessel::text::codePoints(name))
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) kept += static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    // "김철수님" becomes "김철수", while "김씨" stays whole because two characters are too few to shorten.
    for (const char32_t title : {U'님', U'씨'})
        if (kept.size() > 2 && kept.back() == title) kept.pop_back();
    return tessel::text::encodeUTF8(kept);
}

}  // namespace kettlemoor::ContactsFinder
