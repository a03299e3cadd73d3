#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor::LineOverrides {

using Values = std::map<std::string, std::string>;

// The user's own line for a line key, with each placeholder written in braces ("{코인}": a name of
// 1 to 10 characters without braces or white space) that values holds filled in; others stay as
// written. None when no non-empty line is saved for the key. saved: none means the assistant
// settings' lines.
std::optional<std::string> line(std::string_view key, const Values& values,
                                const std::optional<Values>& saved = std::nullopt);

}  // namespace kettlemoor::LineOverrides
