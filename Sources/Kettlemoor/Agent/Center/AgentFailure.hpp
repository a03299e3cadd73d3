#pragma once

#include <stdexcept>
#include <string>

namespace kettlemoor {

// Why the centre could not do an act: one Korean text, which the card shows as its reason.
class AgentFailure : public std::runtime_error {
public:
    explicit AgentFailure(std::string message) : std::runtime_error(message), message(std::move(message)) {}
    std::string message;
};

}  // namespace kettlemoor
