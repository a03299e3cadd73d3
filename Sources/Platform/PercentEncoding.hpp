#pragma once

#include <string>
#include <string_view>

namespace platform {

// Percent-encoding of UTF-8 for URLs: letters, digits, "-._~" and the characters of alsoAllowed
// stay, every other byte becomes "%XX". The result is a single value: nothing in the text can add
// a query item or change the address around it.
std::string percentEncoded(std::string_view text, std::string_view alsoAllowed = {});

// "%XX" sequences turned back into their bytes; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text);

}  // namespace platform
