#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The non-empty pieces of a text between any of the separator bytes, in order.
std::vector<std::string> splitText(std::string_view text, std::string_view separators);

}  // namespace kettlemoor
