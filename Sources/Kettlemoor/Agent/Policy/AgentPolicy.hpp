#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Policy/ToolRule.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// How an act may run, from the most to the least free; the order counts.
enum class Tier { auto_, preapproved, confirm, prepareOnly, blocked };

std::string label(Tier tier);

struct Decision {
    Tier tier;
    bool needsReview;
    std::vector<std::string> reasons;
    friend bool operator==(const Decision&, const Decision&) = default;
};

namespace AgentPolicy {

// The owner's policy: a tier per kind of act and the standing rules, in the owner's order.
struct Settings {
    std::map<AgentActionType, Tier> tiers;
    std::vector<ToolRule> rules;

    // The tier the settings panel shows for a kind.
    Tier tier(AgentActionType type) const;

    // "tiers" is a flat array of kind, tier, kind, tier ...; reading throws
    // nlohmann::json::exception when the value does not read as a whole.
    nlohmann::json toJSON() const;
    static Settings fromJSON(const nlohmann::json& value);

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Where the owner's policy is kept, as JSON data.
inline constexpr std::string_view storedKey = "assistant.agent.policy";
// The policy kept under key; missing or unreadable data gives the empty policy.
Settings stored(const platform::SettingsStore& store, std::string_view key = storedKey);

// Today's uses of each standing rule, by rule id; a rule without an entry has none.
using RuleUses = std::map<std::string, std::int64_t>;

// inAgentList: for a reminder completion, whether the reminder is in the assistant's own list.
Decision decide(const AgentAction& action, Origin origin, const Settings& settings,
                const std::set<std::string>& ownerAddresses, const RuleUses& ruleUsesToday,
                const std::vector<Concern>& concerns, AgentDate now, bool inAgentList);

// None when a standing rule lets the act run without a card; otherwise why not.
std::optional<std::string> ruleRefusal(const AgentAction& action, const std::vector<ToolRule>& rules,
                                       const RuleUses& ruleUsesToday, AgentDate now);

// What a standing rule for the kind covers: "agent-calendar", "agent-reminders" or "self"; none
// for a kind no rule can cover.
std::optional<std::string> ruleTarget(AgentActionType type);

// Kinds whose tier the owner cannot change.
bool isFixed(AgentActionType type);
// An outbound act whose every recipient is one of the owner's addresses, letter case aside.
bool isSelfMail(const AgentAction& action, const std::set<std::string>& ownerAddresses);

}  // namespace AgentPolicy

}  // namespace kettlemoor
