#pragma once

#include <string>
#include <string_view>

namespace kettlemoor::FactChips {

// A fact line with its words in the interface's language, for the chips under an answer and
// the built-in answer that quotes it.
std::string localize(std::string_view line);

}  // namespace kettlemoor::FactChips
