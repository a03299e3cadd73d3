#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Loop/AgentToolHost.hpp"

namespace kettlemoor {

// "proposed", "approved", "running", "done", "failed", "unknown", "cancelled" or "expired".
std::string_view stateName(const CardState& state);
// Proposed, approved and running; every other state is finished.
bool isOpen(const CardState& state);

namespace cardjson {

// {"done": {"summary": ..., "undoID": ...}}, {"proposed": {}}, ...; an absent undo id is left out.
nlohmann::json stateJSON(const CardState& state);
// Throws CardFormatError.
CardState state(const nlohmann::json& value);

}  // namespace cardjson

}  // namespace kettlemoor
