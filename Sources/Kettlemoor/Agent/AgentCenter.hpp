#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/AgentPolicy.hpp"
#include "Kettlemoor/Agent/Cards/Executor.hpp"
#include "Kettlemoor/Agent/Cards/PendingStore.hpp"
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Kettlemoor/Agent/OwnerMemory.hpp"
#include "Kettlemoor/Assistant/AssistantIntent.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Published.hpp"
#include "Platform/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The agent's hub: its switches and approval policy, the card store, the executor, the goals and
// the remembered facts, and the short-lived state of the conversation in progress. Main thread only.
class AgentCenter final {
public:
    // Whether the owner's own AI is set up; by default, whether a provider is chosen.
    using OwnAIReady = std::function<bool()>;

    // root: the agent folder; the goals live in its "goals" folder, the facts in its profile.json.
    // delay: the executor's countdown wait.
    AgentCenter(std::shared_ptr<platform::SettingsStore> defaults, const std::filesystem::path& root,
                OwnAIReady ownAIReady, Executor::Delay delay);
    AgentCenter(const AgentCenter&) = delete;
    AgentCenter& operator=(const AgentCenter&) = delete;

    // Over AppDefaults::store() and $XDG_DATA_HOME/Kettlemoor/Agent, made on first use.
    static AgentCenter& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    OwnAIReady ownAIReady_;

public:
    Setting<bool> enabled;
    // The owner accepted the consent sheet.
    Setting<bool> consented;
    Setting<AgentPolicy::Settings> policy;
    // The agent may use its own browser; only a stored Boolean turns it off.
    Setting<bool> browserOn;

    PendingStore pending;
    Executor executor;
    GoalStore goals;
    OwnerMemory memory;

    // A planning answer waiting for the owner to pick one of several contacts.
    struct PendingChoice {
        nlohmann::json answer;
        std::string words;
        std::vector<std::string> addresses;
    };

    // The owner's words that led to each card made in this conversation, by card id.
    std::map<std::string, std::string> words;
    std::optional<PendingChoice> pendingChoice;
    // The one-line text of the run in progress; none when no run is going.
    platform::Published<std::optional<std::string>> progress;
    std::function<void()> runCancel;
    bool runCancelled = false;
    std::vector<std::string> runChoices;
    // The last agent turn expects the owner's next message to continue it.
    bool wantsFollowUp = false;
    // A card replaced after the owner retyped a recipient, pointing to its replacement.
    std::map<std::string, std::string> replacedBy;
    // Texts from outside (mail, messages, notifications) the current run has read.
    std::vector<std::string> runReceived;
    std::map<std::string, std::vector<std::string>> cardReceived;

    // Both switches are on and the owner's own AI is set up.
    bool active() const;

    // Today's uses of each standing rule, by rule id; the counts of an earlier day read as none.
    AgentPolicy::RuleUses ruleUses(AgentDate now) const;
    // Counts one use today of the first standing rule that let the performed act run.
    void countRule(const AgentAction& action, AgentDate now);
    // Today's sends and writes (cards in flight, then the acts the audit log has done today) and
    // the goals not done; the card excluding names is left out.
    AgentGuard::Counts counts(AgentDate now, const std::optional<std::string>& excluding) const;

    // Whether a message the assistant routed to intent is a task for the agent.
    static bool wantsAgent(std::string_view text, AssistantIntent intent);

    static bool chosenProvider();

    // ==== agentplan: chat requests, planning turns, freezing and rechecking ====
    // ==== end agentplan ====

    // ==== agentperform: choosing a contact, performing cards, mail acts ====
    // ==== end agentperform ====

    // ==== agenttools: tool runs ====
    // ==== end agenttools ====

    // ==== agentphone: phone cards and message acts ====
    // ==== end agentphone ====
};

}  // namespace kettlemoor
