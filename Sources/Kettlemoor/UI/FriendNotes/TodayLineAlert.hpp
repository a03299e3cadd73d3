#pragma once

#include <optional>
#include <string>

namespace kettlemoor::TodayLineAlert {

// Asks for the day's line in a modal alert that starts with the current line: the typed text on
// "저장", none on "취소". Typing is not limited; the line is cut when it is saved.
std::optional<std::string> ask(const std::string& current);

}  // namespace kettlemoor::TodayLineAlert
