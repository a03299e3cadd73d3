#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

namespace kettlemoor {

// A standing rule: up to perDay acts of one kind on one target run each day without a card.
struct ToolRule {
    std::string id;  // a UUID in its upper-case text form
    AgentActionType type = AgentActionType::eventAdd;
    // "agent-calendar", "agent-reminders" or "self"
    std::string target;
    std::int64_t perDay = 0;
    std::optional<AgentDate> expires;

    // Live until expires; a rule without one never expires.
    bool live(AgentDate now) const { return !expires || now < *expires; }

    // expires is written as seconds since 2001-01-01 00:00:00 UTC, the form the policy setting has
    // always held. Reading throws nlohmann::json::exception on a missing or mistyped field.
    nlohmann::json toJSON() const;
    static ToolRule fromJSON(const nlohmann::json& value);

    friend bool operator==(const ToolRule&, const ToolRule&) = default;
};

}  // namespace kettlemoor
