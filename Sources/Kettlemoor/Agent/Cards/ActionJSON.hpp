#pragma once

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

namespace kettlemoor::cardjson {

// An act in the stored form of its card: one member named by its case ("mailSend", ...) holding
// the values by label (an unlabelled value under "_0"), with dates as UTC whole-second texts.
// The form depends on the act alone, so the same act always gives the same canonical bytes.
nlohmann::json actionJSON(const AgentAction& action);
// Throws CardFormatError for anything that is not such an act.
AgentAction action(const nlohmann::json& value);

// A goal's kind: {"priceWatch": {...}} or {"agent": {"prompt": ...}}, as acts and goal files keep it.
nlohmann::json goalKindJSON(const std::variant<PriceWatch, AgentGoal>& kind);
std::variant<PriceWatch, AgentGoal> goalKind(const nlohmann::json& object);

}  // namespace kettlemoor::cardjson
