#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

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

// The Luhn checksum over a text of digits; any other character fails it, an empty text passes.
bool luhn(std::string_view digits);
// A run of 13 to 19 digits that passes the checksum, written whole or in groups.
bool hasCardNumber(std::string_view text);
// One-time codes, card, resident registration and account numbers, passwords and API keys in one
// outgoing text.
std::vector<Concern> secrets(std::string_view text);
// A 12-character piece of a received line copied into the outgoing texts.
std::vector<Concern> forwarding(const std::vector<std::string>& outgoing, const std::vector<std::string>& received);

// Today's tallies of the acts the daily caps limit.
struct Counts {
    std::int64_t sends = 0;   // mails, replies and messages
    std::int64_t writes = 0;  // calendar and reminder acts
    std::int64_t goals = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};
// The most acts of each kind a day: sends, calendar and reminder writes, and goals not done.
inline constexpr std::int64_t mostSends = 20, mostWrites = 30, mostGoals = 10;
std::vector<Concern> caps(AgentActionType type, const Counts& counts);

// The fields of the act: dates within 400 days, recipients' shapes, airports, passengers, how
// often a goal is checked, and the tricks and length of the addresses a web step goes to.
// knownAirport: whether the airport table holds an upper-case code.
std::vector<Concern> schema(const AgentAction& action, AgentDate now,
                            const std::function<bool(std::string_view)>& knownAirport);

// Every check in its order: the age, the fields, where the recipients came from, secrets in each
// text the act sends or keeps (AgentAction::scannedTexts), received texts copied into them, and
// today's caps.
std::vector<Concern> all(const AgentAction& action, Origin origin, std::string_view ownerWords, AgentDate proposedAt,
                         AgentDate now, const std::vector<std::string>& received, const Counts& counts,
                         const std::function<bool(std::string_view)>& knownAirport);

}  // namespace AgentGuard

}  // namespace kettlemoor
