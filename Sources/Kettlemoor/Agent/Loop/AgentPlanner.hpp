#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Turns one request into at most one proposed act with a single model call: the prompts and the
// answer schema to send, and the reading of the answer. The answer is the model's and is read as
// outside input: every value is checked, and recipients are trusted only from the user's words.
namespace AgentPlanner {

using ChatTurn = kettlemoor::ChatTurn;

using Lookup = std::function<std::vector<std::string>(const std::string& name)>;

struct RecipientOK { Recipient recipient; friend bool operator==(const RecipientOK&, const RecipientOK&) = default; };
struct RecipientChoose {
    std::vector<std::string> entries;
    friend bool operator==(const RecipientChoose&, const RecipientChoose&) = default;
};
struct RecipientMissing { std::string name; friend bool operator==(const RecipientMissing&, const RecipientMissing&) = default; };
using RecipientResult = std::variant<RecipientOK, RecipientChoose, RecipientMissing>;

const nlohmann::json& schema();
const nlohmann::json& actionSchema();
const std::vector<AgentActionType>& plannable();

// The planning call's instructions and prompt; both name the user's language, the one its texts
// (say, ask, mail bodies) are to be written in.
std::string system(const tessel::Persona& persona, tessel::Language language);
std::string prompt(std::string_view ownerWords, const std::vector<ChatTurn>& history, AgentDate now,
                   const std::vector<std::string>& context, tessel::Language language);

AgentPlan parse(const nlohmann::json& answer, std::string_view ownerWords,
                const std::optional<std::string>& pointedFrom, const Lookup& lookup, const Lookup& phoneLookup = {},
                AgentDate now = std::chrono::system_clock::now());

RecipientResult recipient(const std::optional<std::string>& name, const std::optional<std::string>& address,
                          std::string_view ownerWords, const std::optional<std::string>& pointedFrom,
                          const Lookup& lookup);

// The JSON object in a model's text reply: the span from the first "{" to the last "}".
std::optional<nlohmann::json> extractJSON(std::string_view text);

// A model-written date-time (with a zone, or a local time) and a day (local midnight).
std::optional<AgentDate> date(std::string_view text);
std::optional<AgentDate> day(std::string_view text);

}  // namespace AgentPlanner

}  // namespace kettlemoor
