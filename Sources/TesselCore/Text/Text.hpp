#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text helpers over ICU. Every string is UTF-8; input that is not valid UTF-8 is read
// with U+FFFD in place of each bad sequence, and every result is valid UTF-8.
namespace tessel::text {

// The number of user-perceived characters (extended grapheme clusters): a Korean syllable, a
// decomposed jamo syllable, an emoji with its modifiers or a ZWJ family, a flag each count once.
std::size_t characterCount(std::string_view utf8);

// The first `count` user-perceived characters; never cuts inside a cluster.
std::string prefix(std::string_view utf8, std::size_t count);

// Removes Unicode white space and newlines at both ends.
std::string trimmed(std::string_view utf8);

// General categories Cc (controls) and Cf (format characters such as U+200B and U+200D).
bool isControl(char32_t codePoint);

// Removes every code point for which isControl is true.
std::string removingControls(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUTF8(std::string_view bytes);

// Arbitrary bytes as valid UTF-8, each invalid sequence replaced by U+FFFD.
std::string decodeUTF8(std::string_view bytes);

// The code points of arbitrary bytes, each invalid sequence read as U+FFFD.
std::u32string codePoints(std::string_view bytes);

// UTF-8 of a sequence of code points; surrogates and values past U+10FFFF become U+FFFD.
std::string encodeUTF8(std::u32string_view codePoints);

// Lower case by the root locale's rules, the same whatever the user's language.
std::string lowered(std::string_view utf8);

// The canonical composed form (NFC); the text read as valid UTF-8 when ICU cannot normalise.
std::string composed(std::string_view utf8);

}  // namespace tessel::text
