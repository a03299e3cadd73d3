#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// Where an approval card stands.
struct CardState {
    struct Proposed { friend bool operator==(const Proposed&, const Proposed&) = default; };
    struct Approved { friend bool operator==(const Approved&, const Approved&) = default; };
    struct Running { friend bool operator==(const Running&, const Running&) = default; };
    struct Done {
        std::string summary;
        std::optional<std::string> undoID;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Failed { std::string reason; friend bool operator==(const Failed&, const Failed&) = default; };
    struct Unknown { std::string reason; friend bool operator==(const Unknown&, const Unknown&) = default; };
    struct Cancelled { friend bool operator==(const Cancelled&, const Cancelled&) = default; };
    struct Expired { friend bool operator==(const Expired&, const Expired&) = default; };

    std::variant<Proposed, Approved, Running, Done, Failed, Unknown, Cancelled, Expired> value;
    friend bool operator==(const CardState&, const CardState&) = default;
};

// Executes the tool calls of one run: the control tools end it, the act tool turns the model's
// arguments into an act through the planner's reader and hands it to submit, which owns every
// check and the card. The personal tools answer from reads when the run has them; there is no
// browser, so the web tools answer that they are not available here.
class AgentToolHost final : public ToolHost {
public:
    // (act, origin, owner's words, seconds to wait for the owner) → the card's state
    using Submit = std::function<CardState(const AgentAction&, Origin, const std::string&, double)>;

    // What the personal read tools call; each gives one plain text for the model.
    struct Reads {
        std::function<std::string(AgentDate from, AgentDate to)> calendar;
        std::function<std::string()> reminders;
        std::function<std::string()> inbox;
        std::function<std::string(const std::string& query)> mailSearch;
        std::function<std::string(const std::string& id)> mailRead;
        std::function<std::string(const std::string& name)> contacts;
        std::function<std::string()> memory;
    };

    // The part of a read's text the model sees.
    static constexpr std::size_t readLimit = 6000;

    AgentToolHost(std::string ownerWords, Submit submit, std::function<bool()> isAway = [] { return false; });

    std::optional<Reads> reads;
    // Told every text read from outside the owner's own data (mail, messages, notifications).
    std::function<void(const std::string&)> onRead = [](const std::string&) {};

    AgentPlanner::Lookup lookup = [](const std::string&) { return std::vector<std::string>{}; };
    AgentPlanner::Lookup phoneLookup = [](const std::string&) { return std::vector<std::string>{}; };
    std::function<void(const nlohmann::json&, const std::vector<std::string>&)> onContactChoices = [](const auto&, const auto&) {};
    std::function<AgentDate()> now = [] { return std::chrono::system_clock::now(); };
    double cardWait = 600;
    bool personalTouched = false;
    bool webRead = false;

    ToolOutcome run(const ToolCall& call) override;

    static std::string system(const tessel::Persona& persona, bool browser, bool personal);
    static std::string describe(const CardState& state);

private:
    ToolOutcome control(const std::string& name, const nlohmann::json& input) const;
    ToolOutcome act(const nlohmann::json& input);
    ToolOutcome read(const std::string& name, const nlohmann::json& input);

    std::string ownerWords_;
    Submit submit_;
    std::function<bool()> isAway_;
};

}  // namespace kettlemoor
