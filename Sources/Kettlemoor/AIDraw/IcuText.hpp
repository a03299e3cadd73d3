#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <unicode/udat.h>
#include <unicode/unistr.h>

// What the AI drawing clients need of ICU to read the programs' answers and show their times.
namespace kettlemoor::icutext {

icu::UnicodeString unicode(std::string_view utf8);
std::string utf8(const icu::UnicodeString& text);
// The moment in the program's display locale, after the localized form of a skeleton such as
// "MMMdhmm"; none when the locale has no such form.
std::optional<std::string> displayed(UDate moment, const char* skeleton);
// The moment in the program's display locale, after the pattern as it stands; none when the
// pattern cannot be read.
std::optional<std::string> patterned(UDate moment, const icu::UnicodeString& pattern);

}  // namespace kettlemoor::icutext
