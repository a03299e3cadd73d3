#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Agent/AgentAction.hpp"
#include "Kettlemoor/Agent/AgentGuard.hpp"

namespace kettlemoor {

enum class Tier { auto_, preapproved, confirm, prepareOnly, blocked };

std::string label(Tier tier);

struct Decision {
    Tier tier;
    bool needsReview;
    std::vector<std::string> reasons;
    friend bool operator==(const Decision&, const Decision&) = default;
};

namespace AgentPolicy {

// How an act may run when the user has chosen no tiers and no standing rules and no own
// addresses are known: each kind's default tier, then the concerns.
Decision decideWithDefaults(const AgentAction& action, Origin origin, const std::vector<Concern>& concerns);

}  // namespace AgentPolicy

}  // namespace kettlemoor
