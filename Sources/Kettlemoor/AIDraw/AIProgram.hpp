#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Where the user's AI programs ("claude", "codex", "gemini") are found; the chat, the agent and
// the character drawing all ask here.
namespace kettlemoor::AIProgram {

using Environment = std::map<std::string, std::string>;

// The chosen program, made absolute, when one is chosen (nothing when it is no executable file).
// Otherwise the first executable file of that name in the absolute folders of the environment's
// PATH, in order (the system's folders when there is no PATH), then in /usr/local/bin,
// ~/.local/bin, ~/.npm-global/bin and, for Claude Code, ~/.claude/local; "~" is the environment's
// HOME, else the user's home from the password database.
std::optional<std::string> find(std::string_view name, const std::optional<std::string>& chosen,
                                const Environment& environment);

}  // namespace kettlemoor::AIProgram
