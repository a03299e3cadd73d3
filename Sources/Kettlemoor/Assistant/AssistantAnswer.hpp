#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Assistant/ChatError.hpp"

namespace kettlemoor {

class ChatEngine;
struct ChatRequest;

// One answer as the character shows it, with what the engine itself said.
struct AssistantAnswer {
    std::string text;                // always showable
    std::optional<std::string> raw;  // the engine's own reply, when it gave one
    std::optional<ChatError> error;  // why the engine failed

    // The fixed answer when a rule has one, else the engine's reply cleaned up, else the offline
    // answer. Blocks while the engine answers.
    static AssistantAnswer make(const ChatRequest& request, ChatEngine& engine);
};

}  // namespace kettlemoor
