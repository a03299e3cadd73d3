#pragma once

#include <optional>
#include <string>
#include <string_view>

// The six-digit code one machine shows and the other types to pair.
namespace kettlemoor::PairingCode {

inline constexpr std::size_t length = 6;

// The decimal digits of the typed text, in order, as ASCII '0' to '9'; everything else falls away.
// A digit of another script (full-width, Arabic-Indic, ...) counts as the digit it stands for,
// since the shown code is ASCII and pairing keys are made from its bytes. Other number
// characters (fractions, Roman numerals, ideographs) are no digits and fall away.
std::string digits(std::string_view typed);

// What the code field keeps of the typed text: its first six digits.
std::string entry(std::string_view typed);

// The code when the text holds exactly six digits, else none.
std::optional<std::string> code(std::string_view typed);

// The code as it is shown: its first three digits, one space, its last three.
std::string shown(std::string_view code);

}  // namespace kettlemoor::PairingCode
