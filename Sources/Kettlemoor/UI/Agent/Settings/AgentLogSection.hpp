#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

struct AgentPanelState;

// The newest entries of the agent's action log, in a group the user expands.
namespace AgentLogSection {

inline constexpr std::size_t shownLines = 20;

// One display line per log entry, newest first: "<M/d HH:mm> <kind's title> · <state> · <summary>".
// A piece that is not a JSON object of strings is left out; a file that cannot be read as UTF-8
// text gives the one line "아직 기록이 없어요.".
std::vector<std::string> logLines(const std::filesystem::path& url);

// The log is read again each time the expanded group is drawn.
viewkit::View body(const std::filesystem::path& url, std::shared_ptr<AgentPanelState> state);

}  // namespace AgentLogSection

}  // namespace kettlemoor
