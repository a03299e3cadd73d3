#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Intents/AssistantAction.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

// One message of the assistant's chat as the chat page shows it.
struct ChatMessage {
    enum class Role : std::uint8_t { user, character, notice };

    std::string id;  // a fresh UUID for every message
    Role role = Role::user;
    std::string text;
    std::vector<std::string> chips;        // the facts the answer used
    std::vector<AssistantAction> actions;  // buttons under the answer
    std::optional<std::string> proposal;   // the id of the agent's card the message carries
    std::vector<std::string> suggestions;  // questions the owner may answer with a tap
    // Contacts to pick from: "name <address>" each.
    std::vector<std::string> contactChoices;
    std::optional<std::string> by;         // which AI answered

    // A message with a new id and nothing but its role and text.
    static ChatMessage fresh(Role role, std::string text) {
        ChatMessage made;
        made.id = platform::newUUID();
        made.role = role;
        made.text = std::move(text);
        return made;
    }

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

}  // namespace kettlemoor
