#pragma once

#include <string>
#include <variant>

#include "Kettlemoor/Assistant/Engines/ChatError.hpp"

namespace kettlemoor {

struct ChatRequest;

// The model's raw reply, or why there is none.
using ChatReply = std::variant<std::string, ChatError>;

// Something that answers chat requests. answer blocks the calling thread until the reply is in.
class ChatEngine {
public:
    virtual ~ChatEngine() = default;
    // The user's own AI is strong: it gets the longer answers and the date line.
    virtual bool strong() const = 0;
    virtual ChatReply answer(const ChatRequest& request) = 0;
};

}  // namespace kettlemoor
