#pragma once

#include <string>

#include "Kettlemoor/Agent/Goals/Goal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class GoalStore;

// The goals the agent keeps, with pause, resume and delete; every change is written by the store.
namespace AgentGoalsSection {

// What a goal watches, on one line.
std::string kind(const GoalKind& kind);
// Where a goal stands, on one line.
std::string state(const Goal& goal);

// Sets a paused goal going again, with its next check as it was; a goal gone changes nothing.
void resume(GoalStore& goals, const std::string& id);

viewkit::View body(GoalStore& goals);

}  // namespace AgentGoalsSection

}  // namespace kettlemoor
