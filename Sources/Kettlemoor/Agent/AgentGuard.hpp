#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/AgentAction.hpp"

namespace kettlemoor {

enum class Origin { chat, background };

// A finding of the checks on a proposed act; a blocking one means the act must not run.
struct Concern {
    enum class Kind { secret, expired, provenance, cap, schema };
    Kind kind;
    std::string message;
    bool blocking;
    friend bool operator==(const Concern&, const Concern&) = default;
};

namespace AgentGuard {

// Every e-mail address (lower-cased) and phone number (digits only) written in the text.
std::set<std::string> typedAddresses(std::string_view text);

// An address in the form typedAddresses gives: lower case with an at sign, else its digits.
std::string normalized(std::string_view address);

// A proposal older than its origin allows (30 minutes from the chat, 12 hours from the background).
std::vector<Concern> expiry(Origin origin, AgentDate proposedAt, AgentDate now);

// One concern per recipient whose address came neither from the owner's words nor the contacts.
std::vector<Concern> provenance(const std::vector<Recipient>& recipients, std::string_view ownerWords);

}  // namespace AgentGuard

}  // namespace kettlemoor
