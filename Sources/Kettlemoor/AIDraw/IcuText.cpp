/*
 * Converts text between UTF-8 and ICU's strings and writes moments in the program's display
 * locale; displayed turns a skeleton into that locale's pattern and leaves the formatting to
 * patterned.
 */
#include "Kettlemoor/AIDraw/IcuText.hpp"

#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"

namespace kettlemoor::icutext {

// ICU lengths are 32-bit, so the text must be shorter than 2 GiB.
icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<std::string> displayed(UDate moment, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(appLocale().c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return std::nullopt;
    // A skeleton only names the fields; the locale decides their order and punctuation, so
    // "MMMdhmm" may put the day before the month.
    const auto pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return std::nullopt;
    return patterned(moment, pattern);
}

std::optional<std::string> patterned(UDate moment, const icu::UnicodeString& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    // No time zone is set, so the moment is shown in ICU's default zone.
    icu::SimpleDateFormat format(pattern, icu::Locale(appLocale().c_str()), status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text;
    format.format(moment, text);
    return utf8(text);
}

}  // namespace kettlemoor::icutext
