#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"

namespace kettlemoor::AssistantPrompt {

// The history a prompt carries: the last six turns in full; every older turn's question is folded
// into the summary. Returns (summary, recent turns).
std::pair<std::string, std::vector<ChatTurn>> window(const std::vector<ChatTurn>& turns, std::string_view summary);

// The summary with the turns' questions added: each on one line and cut to 30 characters plus
// "…", the pieces joined by " / ", only the last five kept.
std::string fold(const std::vector<ChatTurn>& turns, std::string_view summary);

}  // namespace kettlemoor::AssistantPrompt
