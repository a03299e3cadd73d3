#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Kettlemoor/Agent/Cards/ApprovalToken.hpp"
#include "Kettlemoor/Agent/Cards/PendingStore.hpp"
#include "Kettlemoor/Agent/Cards/PerformResult.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

// The one place where an approval card's act is carried out. It checks that the card may run,
// checks it once more just before the act, holds an act that reaches another person in a
// cancellable countdown, does the act through the caller's function and stores the outcome as
// the card's final state. It knows nothing of the acts themselves. Main thread only.
class Executor final {
public:
    static constexpr double countdownSeconds = 10.0;

    // Waits the seconds, then calls back with true; false when the wait was cut short. The
    // handle cancels the wait (no call back) when dropped.
    using Delay = std::function<platform::Cancellable(double seconds, std::function<void(bool waited)> done)>;
    using Now = std::function<AgentDate()>;
    // The last check of the act against the current policy and guards.
    using Recheck = std::function<std::vector<Concern>(const AgentAction&)>;
    // What the act gave: its result, or what it threw (MailUnknown for a send whose outcome
    // cannot be known).
    using Performed = std::variant<PerformResult, std::exception_ptr>;
    // Does the act for the card id and calls back once, at once or later, on the main thread.
    using Perform = std::function<void(const AgentAction&, const std::string& id, std::function<void(Performed)> done)>;
    // The state the card ended in.
    using Finished = std::function<void(CardState)>;

    // The default delay waits on the program's main queue; the default clock is the system's.
    explicit Executor(PendingStore& store, Delay delay = mainQueueDelay(), Now now = systemNow);
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Runs a card the owner approved, with the token the store's approve() gave for it (none
    // when the approval failed).
    void run(const std::string& id, const std::optional<ApprovalToken>& token, Recheck recheck, Perform perform,
             Finished finished);
    // Runs a proposed card whose tier lets it run without a tap.
    void runAuto(const std::string& id, Recheck recheck, Perform perform, Finished finished);
    // The owner's cancel: stops a countdown and withdraws a card that has not started.
    void cancel(const std::string& id);

    // The cards whose countdown runs now; every insert and removal is published. Only the
    // executor sets it.
    platform::Published<std::set<std::string>> countingDown;

    // Waits on the queue's timers; never cut short.
    static Delay queueDelay(platform::MainQueue& queue);
    // Waits on the program's main queue, looked up when a countdown starts.
    static Delay mainQueueDelay();
    static AgentDate systemNow();

private:
    CardState refuse(const FrozenAction& card);
    void execute(const FrozenAction& card, CardState expected, Recheck recheck, Perform perform, Finished finished);
    void endCountdown(const FrozenAction& card, const CardState& expected, bool waited, Perform perform,
                      Finished finished);
    void act(const FrozenAction& card, Perform perform, Finished finished);
    // The final state for what the act gave.
    static CardState ended(const Performed& outcome);
    CardState write(const std::string& id, CardState state);
    void setCountingDown(const std::string& id, bool counting);

    PendingStore& store_;
    Delay delay_;
    Now now_;
    std::set<std::string> cancelRequested_;
    std::map<std::string, platform::Cancellable> waits_;
    // Callbacks that outlive the executor find this gone and do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace kettlemoor
