#pragma once

#include <string>
#include <string_view>

namespace kettlemoor {

// The line with its long dashes (U+2014, U+2015) used as punctuation replaced by punctuation that
// reads well in a bubble and aloud; code spans and web addresses keep theirs.
std::string undash(std::string_view text);

}  // namespace kettlemoor
