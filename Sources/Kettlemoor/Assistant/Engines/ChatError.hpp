#pragma once

#include <string>

namespace kettlemoor {

// Why an engine gave no answer.
struct ChatError {
    enum class Kind { unavailable, server, guardrail, rateLimited, contextTooLong, busy, language, network, other };

    Kind kind = Kind::other;
    std::string text;  // unavailable and server only

    static ChatError unavailable(std::string reason) { return {Kind::unavailable, std::move(reason)}; }
    static ChatError server(std::string reason) { return {Kind::server, std::move(reason)}; }

    // What the user is told.
    std::string message() const;
    friend bool operator==(const ChatError&, const ChatError&) = default;
};

}  // namespace kettlemoor
