#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor::LunchRules {

// The pauses between the steps of a slowing draw: n durations in seconds, growing
// from 0.05 to 0.37 along a cubic; empty for n = 0.
std::vector<double> delays(int n);

// A menu name as typed: the words split on white space, joined by single spaces, cut to 20
// characters; none when nothing is left.
std::optional<std::string> clean(std::string_view text);

}  // namespace kettlemoor::LunchRules
