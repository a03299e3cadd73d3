#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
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
// check and the card. The personal tools answer from reads when the run has them, the web tools
// drive the run's browser when it has one.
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

    // The run's browser; without one the web tools answer that they are not available.
    std::shared_ptr<AgentBrowsing> browser;
    // Registrable domains the web tools may open and act on without asking.
    std::set<std::string> allowedHosts;
    // The page read last.
    std::optional<PageSnapshot> page;

    ToolOutcome run(const ToolCall& call) override;

    // The web tools' rules: each gives the reason the owner must confirm, or none.
    std::optional<std::string> openNeedsOwner(const std::string& address, bool modelBuilt) const;
    std::optional<std::string> clickNeedsOwner(const PageElement& element, const PageSnapshot& on) const;
    std::optional<std::string> typeNeedsOwner(const PageElement& element, const std::string& text, bool submit) const;
    // Whether a text, or the values an address carries, may hold personal data the model read.
    bool leaksText(const std::string& text) const;
    bool leaksModelValues(const std::string& address) const;
    // The page as the model's result; a bot wall or a checkout page hands the browser over.
    ToolOutcome seen(const PageSnapshot& snapshot);

    // The part of a host that names its site: example.co.kr, example.com; an IP address whole.
    static std::string registrable(const std::string& host);
    // The sites of the web addresses written in a text.
    static std::set<std::string> typedSites(const std::string& text);
    // The sites the owner names by their usual names (쿠팡, 대한항공, …) in a lower-cased text.
    static std::set<std::string> hosts(const std::string& text);
    static std::optional<std::string> botWall(const PageSnapshot& snapshot);
    static bool isFilter(const PageElement& element, const PageSnapshot& on);

    // The tool run's instructions, in the user's language as every prompt names it.
    static std::string system(const tessel::Persona& persona, bool browser, bool personal,
                              tessel::Language language);
    static std::string describe(const CardState& state);

private:
    ToolOutcome control(const std::string& name, const nlohmann::json& input) const;
    ToolOutcome web(const std::string& name, const nlohmann::json& input);
    ToolOutcome webOpen(const nlohmann::json& input);
    ToolOutcome webElement(const std::string& name, const nlohmann::json& input);
    ToolOutcome handOver(const std::string& message, const std::string& status);
    ToolOutcome needsOwner(WebStep step);
    WebStep elementStep(WebStep::Kind kind, const PageElement& element, std::optional<std::string> value,
                        std::string why, std::optional<bool> submit = std::nullopt) const;
    // A link's target resolved against the page just read, as an absolute address.
    std::optional<std::string> linkTarget(const PageElement& element) const;
    ToolOutcome act(const nlohmann::json& input);
    ToolOutcome read(const std::string& name, const nlohmann::json& input);

    std::string ownerWords_;
    Submit submit_;
    std::function<bool()> isAway_;
};

}  // namespace kettlemoor
