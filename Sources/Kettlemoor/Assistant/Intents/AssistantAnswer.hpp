#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

class ChatEngine;
struct ChatRequest;

// One answer as the character shows it, with what the engine itself said.
struct AssistantAnswer {
    std::string text;                // always showable
    std::optional<std::string> raw;  // the engine's own reply, when it gave one
    std::optional<ChatError> error;  // why the engine failed

    // A focus request's reply from `focus` when it is set, else the fixed answer when a rule has
    // one, else the engine's reply cleaned up, else the offline answer. Blocks while the engine
    // answers.
    static AssistantAnswer make(const ChatRequest& request, ChatEngine& engine);

    // Where focus requests go: it starts or stops the session and gives the reply. The desktop
    // companion sets it; unset, focus requests are answered like any other. Main thread.
    inline static std::function<std::string(std::string_view request, const tessel::Persona& persona)> focus;
};

}  // namespace kettlemoor
