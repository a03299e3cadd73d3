/*
 * Text is converted from UTF-8 to ICU's UTF-16 strings, worked on there and converted back, with
 * unicode() and utf8() as the two ends of that path. Malformed input becomes U+FFFD in the first
 * conversion, so the later steps meet only well-formed text. Counting and cutting share one break
 * iterator per thread, while removal of controls goes through an array of code points. Checking
 * validity reads the bytes directly, since a conversion would hide the errors.
 */
#include "TesselCore/Text/Text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace tessel::text {

namespace {

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Making a break iterator loads rules; one per thread is kept and pointed at each new text.
icu::BreakIterator& characterBreaks(const icu::UnicodeString& text) {
    // The lambda runs at a thread's first call. If it throws, the variable stays uninitialised and
    // the next call tries again.
    thread_local std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) throw std::runtime_error("ICU character break rules are unavailable");
        return made;
    }();
    // The iterator refers to the string without copying it, so the caller's text must outlive the
    // loop. A second call on the same thread moves the iterator to another text, so two loops must
    // not overlap.
    breaks->setText(text);
    return *breaks;
}

}  // namespace

std::size_t characterCount(std::string_view input) {
    const icu::UnicodeString text = unicode(input);
    if (text.isEmpty()) return 0;
    icu::BreakIterator& breaks = characterBreaks(text);
    std::size_t count = 0;
    // Each next() gives the end of one cluster. For "e", U+0301, "x" the ends are 2 and 3, so the
    // count is 2.
    for (int32_t at = breaks.next(); at != icu::BreakIterator::DONE; at = breaks.next()) ++count;
    return count;
}

std::string prefix(std::string_view input, std::size_t count) {
    const icu::UnicodeString text = unicode(input);
    if (count == 0 || text.isEmpty()) return {};
    icu::BreakIterator& breaks = characterBreaks(text);
    int32_t end = 0;
    for (std::size_t taken = 0; taken < count; ++taken) {
        const int32_t next = breaks.next();
        // With fewer than count clusters, end stays at the last boundary, and the whole text is
        // returned.
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    return utf8(text.tempSubString(0, end));
}

std::string trimmed(std::string_view input) {
    const icu::UnicodeString text = unicode(input);
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start) {
        // Stepping back by a code point keeps a surrogate pair whole. Text of white space only
        // never gets here, as start has already reached end.
        const int32_t before = text.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(text.char32At(before))) break;
        end = before;
    }
    return utf8(text.tempSubString(start, end - start));
}

bool isControl(char32_t codePoint) {
    const auto category = u_charType(static_cast<UChar32>(codePoint));
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

std::string removingControls(std::string_view input) {
    std::u32string kept = codePoints(input);
    // Newlines and tabs go too, and losing U+200D splits a joined emoji into its parts.
    std::erase_if(kept, isControl);
    return encodeUTF8(kept);
}

bool isValidUTF8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t at = 0; at < length;) {
        UChar32 c = 0;
        // U8_NEXT moves at past what it read and sets c negative for an ill-formed sequence. Empty
        // input is valid.
        U8_NEXT(data, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string decodeUTF8(std::string_view bytes) {
    return utf8(unicode(bytes));
}

std::u32string codePoints(std::string_view bytes) {
    const icu::UnicodeString text = unicode(bytes);
    std::u32string out;
    out.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

std::string encodeUTF8(std::u32string_view points) {
    icu::UnicodeString text;
    for (const char32_t c : points) {
        // Checked for each point, because D83D followed by DE00 would otherwise join in UTF-16
        // into one emoji instead of giving two U+FFFD.
        const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        text.append(static_cast<UChar32>(valid ? c : 0xFFFD));
    }
    return utf8(text);
}

std::string lowered(std::string_view utf8) {
    // The parameter hides the function utf8, hence the qualified name.
    return tessel::text::utf8(unicode(utf8).toLower(icu::Locale::getRoot()));
}

std::string composed(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return decodeUTF8(utf8);
    const icu::UnicodeString result = normalizer->normalize(unicode(utf8), status);
    return U_FAILURE(status) ? decodeUTF8(utf8) : tessel::text::utf8(result);
}

}  // namespace tessel::text
