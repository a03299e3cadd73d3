#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// The agent's headless modes for trying it from a terminal: --agent-plan prints every stage of
// one planning turn, --agent-run one tool run through Claude Code. Neither carries anything out.
namespace AgentCLI {

struct PlanSeams {
    std::function<std::unique_ptr<StructuredEngine>(BYOProvider)> engine;  // default: the command-line road
    std::function<double()> seconds;                                       // a steady clock
    std::function<AgentPolicy::Settings()> policy;                         // default: the user's stored one
};

// --agent-bridge <socket>: the relay (never returns), or the usage line and 2 without a socket.
int runBridge(const Arguments& arguments, std::ostream& err);

int runPlan(const Arguments& arguments, std::ostream& out, std::ostream& err, const PlanSeams& seams = {});

struct RunSeams {
    // Where Claude Code is looked for and what it starts from; the process's by default.
    std::optional<AgentCLIEngine::Environment> environment;
    std::function<double()> seconds;  // a steady clock
    std::function<std::shared_ptr<AgentBrowsing>()> browser;  // default: the program's off-screen one
};

// --agent-run: one tool run through Claude Code; every card it proposes is printed and answered
// as cancelled, so nothing is carried out.
int runTools(const Arguments& arguments, std::ostream& out, std::ostream& err, const RunSeams& seams = {});

// The option's value split at "|", empty pieces dropped.
std::vector<std::string> list(const Arguments& arguments, std::string_view option);
// claude-cli, codex-cli (or chatgpt) and gemini-cli; every "-cli" is dropped first.
std::optional<BYOProvider> engineNamed(std::string_view name);
// --steps: a whole decimal number with an optional sign; anything else gives 20.
std::int64_t steps(const std::optional<std::string>& value);
// A run's end as the stop line writes it: finished("…"), asked("…", ["…"]), … budget.
std::string stopText(const LoopStop& stop);

}  // namespace AgentCLI

}  // namespace kettlemoor
