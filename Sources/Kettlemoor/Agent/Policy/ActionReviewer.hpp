#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "TesselCore/Text/Localization.hpp"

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

// The reviewer's instructions, and the question about one act. Its reason is shown to the user
// as written, so the instructions name the user's language.
std::string system(tessel::Language language);
std::string prompt(AgentDate now, std::string_view ownerWords, const std::optional<std::string>& goal, Origin origin,
                   const AgentAction& action);

// A review folded into the policy's decision: an unblocked tier that would run without a tap
// waits for the owner unless the review said ok; the note tells the owner why.
struct Folded {
    Decision decision;
    std::optional<std::string> note;
    bool blocking = false;
};
Folded apply(const std::optional<ReviewVerdict>& review, Decision decision);

}  // namespace kettlemoor::ActionReviewer
