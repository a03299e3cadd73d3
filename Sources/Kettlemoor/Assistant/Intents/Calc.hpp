#pragma once

#include <optional>
#include <string>
#include <string_view>

// Arithmetic the assistant works out itself, so an answer never depends on a model's sums: a
// simple expression, Korean amounts with 억/만/천, or a percentage.
namespace kettlemoor::Calc {

// The worked calculation ending in " = " and the value; none when the text holds no arithmetic
// (or only a minus or slash without a cue word, a zero divisor, or a value too large to show).
std::optional<std::string> solve(std::string_view text);
// The value of solve alone.
std::optional<std::string> result(std::string_view text);
// "1,234.5": grouped by three, at most four fraction digits, no trailing zeros.
std::string format(double value);

}  // namespace kettlemoor::Calc
