#pragma once

#include <vector>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AgentCenter;

// The action rules: how each kind of act the planner may propose runs, and the agent's browser.
// Every choice is stored by the agent centre at once.
namespace AgentRulesSection {

// The kinds with a row: the planner's kinds in declared order, without undo.
std::vector<AgentActionType> kinds();
// The tiers a kind's list offers, in declared order; preapproved and prepareOnly never.
std::vector<Tier> choices(AgentActionType type);
// The policy with the kind's tier replaced; the other tiers and the standing rules kept.
AgentPolicy::Settings choosing(AgentPolicy::Settings policy, AgentActionType type, Tier tier);

viewkit::View body(AgentCenter& agent);

}  // namespace AgentRulesSection

}  // namespace kettlemoor
