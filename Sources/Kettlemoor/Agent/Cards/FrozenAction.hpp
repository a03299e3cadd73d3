#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "Kettlemoor/Agent/Loop/AgentToolHost.hpp"

namespace kettlemoor {

// An approval card: an act frozen exactly as it was checked, how the policy treats it, what the
// checks found, until when it may be approved and the SHA-256 of the act. Only its state changes
// after it is made; the digest is what the owner approves.
struct FrozenAction {
    using State = CardState;

    static constexpr double chatLifetime = 1'800;         // seconds from createdAt to expiresAt
    static constexpr double backgroundLifetime = 43'200;

    std::string id;  // a UUID, upper case
    AgentAction action;
    Origin origin = Origin::chat;
    Decision decision{Tier::confirm, false, {}};
    std::vector<std::string> concerns;  // the messages of the concerns raised, in their order
    std::optional<std::string> reviewer;
    AgentDate createdAt;
    AgentDate expiresAt;
    std::string sha256;
    State state;
    std::optional<AgentDate> finishedAt;

    friend bool operator==(const FrozenAction&, const FrozenAction&) = default;

    // 64 lower-case hexadecimal digits of SHA-256 over the act's canonical bytes.
    static std::string hash(const AgentAction& action);

    // The stored form: eleven keys, "reviewer" and "finishedAt" left out when absent.
    nlohmann::json toJSON() const;
    // Throws cardjson::CardFormatError for a missing key, a wrong type, an unknown origin, a
    // tier outside 0 to 4, a date not in the whole-second UTC form or a bad state.
    static FrozenAction fromJSON(const nlohmann::json& value);
};

// "chat" or "background".
std::string_view originName(Origin origin);
// "auto", "preapproved", "confirm", "prepareOnly" or "blocked".
std::string_view tierName(Tier tier);

}  // namespace kettlemoor
