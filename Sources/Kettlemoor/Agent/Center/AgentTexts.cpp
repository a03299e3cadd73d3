/*
 * Formats the current time for prompts and parses whole numbers strictly. Neither function throws
 * on bad input by design: the date line falls back to isoDate when ICU fails, and the parser
 * returns nothing.
 */
#include "Kettlemoor/Agent/Center/AgentTexts.hpp"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AgentTexts {

std::string nowLine(AgentDate date) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return isoDate(date);
    // The skeleton only names the wanted fields; the generator puts them in the locale's order
    // with its punctuation. A failure here stays in status, so the check after the formatter is
    // built covers both steps.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yyyyMMMMdEEEEahm"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return isoDate(date);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(millis), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    // Only one sign is skipped, so "+-5" leaves "-5" and fails the digit check, and a lone "-"
    // leaves nothing and is refused.
    const std::size_t sign = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    const std::string_view digits = text.substr(sign);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars takes a minus sign but no plus sign.
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    // The minus sign stays in the parsed range, so -9223372036854775808 is accepted while
    // 9223372036854775808 overflows and gives no value.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

}  // namespace kettlemoor::AgentTexts
