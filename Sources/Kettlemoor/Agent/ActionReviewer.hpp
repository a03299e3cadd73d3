#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/AgentAction.hpp"

// The second reading of an act by the user's own AI: the act in plain Korean (addresses shown
// only by their domain), the answer's schema and its reading.
namespace kettlemoor::ActionReviewer {

struct ReviewVerdict {
    enum class Verdict { ok, ask, block };
    Verdict verdict;
    std::string reason;
    friend bool operator==(const ReviewVerdict&, const ReviewVerdict&) = default;
};

std::string describe(const AgentAction& action);
const nlohmann::json& schema();
std::optional<ReviewVerdict> parse(const nlohmann::json& answer);

}  // namespace kettlemoor::ActionReviewer
