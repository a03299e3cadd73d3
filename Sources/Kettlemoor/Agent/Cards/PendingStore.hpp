#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Cards/ApprovalToken.hpp"
#include "Kettlemoor/Agent/Cards/AuditLog.hpp"
#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Every approval card of the agent, kept in root/pending.json (private, replaced atomically on
// every change) with an audit line per change in root/actions.jsonl. The one place where a
// card's state changes. Main thread only; every operation takes the time from its caller.
//
// A card file that cannot be read is moved aside to pending.json.corrupt (never over an earlier
// one) and the cards that could still be read are kept; loadProblem() says what happened. If the
// file cannot be moved aside, the store never writes over it.
class PendingStore final {
public:
    static constexpr double keepFinished = 86'400;  // seconds a finished card stays
    static constexpr double undoWindow = 600;       // seconds a done card may be undone

    // Reads the card file; makes no folder and writes nothing unless the file is damaged.
    explicit PendingStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path url() const { return root_ / "pending.json"; }
    const AuditLog& audit() const { return audit_; }

    // All cards, oldest first. willChange is announced before every change of the list.
    const std::vector<FrozenAction>& actions() const { return actions_; }
    platform::Signal<> willChange;

    // A newly frozen card (proposed): kept, saved, and logged as "proposed" with its decision's
    // reasons joined by "; ".
    void add(FrozenAction card, AgentDate now);
    std::optional<FrozenAction> get(const std::string& id) const;

    // Proposed cards that may still be approved (expiresAt later than now).
    std::vector<FrozenAction> pending(AgentDate now) const;
    // Done cards with a non-empty undo id that finished less than undoWindow ago.
    std::vector<FrozenAction> undoable(AgentDate now) const;

    // The token for a proposed card whose act still matches its digest, which becomes approved.
    // A card at or past expiresAt becomes expired, one whose act changed becomes failed; any
    // other card (missing, not proposed) is left as it is. No token in those cases.
    std::optional<ApprovalToken> approve(const std::string& id, AgentDate now);
    // Withdraws a proposed or approved card; a running or finished one is left as it is.
    void cancel(const std::string& id, AgentDate now);
    // Sets any state (the guards are in approve, cancel and the executor); entering a finished
    // state stamps finishedAt. Saves and writes the audit line. An unknown id changes nothing.
    void set(const std::string& id, CardState state, AgentDate now);

    // What went wrong reading the card file at start, if anything; and with the last save, if it
    // failed (cleared by the next good one). English sentences naming the file.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }
    const std::optional<std::string>& saveProblem() const { return saveProblem_; }

private:
    void load();
    void save(AgentDate now);
    FrozenAction* find(const std::string& id);

    std::filesystem::path root_;
    AuditLog audit_;
    std::vector<FrozenAction> actions_;
    std::optional<std::string> loadProblem_;
    std::optional<std::string> saveProblem_;
    bool fileKeptInPlace_ = false;  // a damaged file that could not be moved aside
};

}  // namespace kettlemoor
