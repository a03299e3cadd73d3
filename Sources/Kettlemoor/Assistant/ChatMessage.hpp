#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/AssistantAction.hpp"

namespace kettlemoor {

// One message of the assistant's chat as the chat page shows it.
struct ChatMessage {
    enum class Role : std::uint8_t { user, character, notice };

    std::string id;  // a fresh UUID for every message
    Role role = Role::user;
    std::string text;
    std::vector<std::string> chips;        // the facts the answer used
    std::vector<AssistantAction> actions;  // buttons under the answer
    std::optional<std::string> by;         // which AI answered

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

}  // namespace kettlemoor
