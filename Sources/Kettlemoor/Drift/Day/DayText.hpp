#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor::dayText {

// The non-empty lines between newline characters (LF, CR, CR LF, VT, FF, NEL, LS, PS).
std::vector<std::string> lines(std::string_view text);
// Without spaces and tabs at both ends.
std::string_view trimmedSpaces(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
// Every occurrence of `from` replaced by `to`.
std::string replacing(std::string_view text, std::string_view from, std::string_view to);

}  // namespace kettlemoor::dayText
