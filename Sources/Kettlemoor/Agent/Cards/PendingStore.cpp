/*
 * Keeps the cards in a list in memory and mirrors that list to one JSON file. The constructor
 * loads the file once; after that, add and set are the two ways the list changes, and approve and
 * cancel work through set. Both announce the change, alter the list, save it whole and then append
 * an audit line. save also prunes old cards, so a card can leave the list during a change to
 * another one. Read and save errors are kept as text and not thrown.
 */
#include "Kettlemoor/Agent/Cards/PendingStore.hpp"

#include <system_error>

#include "Kettlemoor/Agent/Cards/AgentFolder.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardStateJSON.hpp"
#include "Platform/Files.hpp"
#include "Platform/SetAside.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

constexpr std::size_t maxFileBytes = 64 * 1024 * 1024;

double secondsBetween(AgentDate from, AgentDate to) { return std::chrono::duration<double>(to - from).count(); }

bool stillThere(const std::filesystem::path& file) {
    std::error_code error;
    // Does not follow links, so a link to nothing still counts as there. So does a path whose
    // status cannot be read, because only a definite "not found" gives false.
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

// A stored card as it stands after a restart: an approval does not outlive the program, and an
// act that was running when it ended may or may not have happened.
FrozenAction afterRestart(FrozenAction card) {
    // The card goes back to proposed with its old expiresAt, so it needs a new approval within the
    // time it had left.
    if (std::holds_alternative<CardState::Approved>(card.state.value)) card.state = {CardState::Proposed{}};
    if (std::holds_alternative<CardState::Running>(card.state.value)) {
        card.state = {CardState::Unknown{tessel::L("실행 중에 앱이 꺼졌어요. 결과를 확인해 주세요")}};
    }
    return card;
}

}  // namespace

PendingStore::PendingStore(std::filesystem::path root)
    : root_(std::move(root)), audit_(root_ / "actions.jsonl", AuditLog::defaultMaxBytes) {
    load();
}

void PendingStore::load() {
    const auto file = url();
    std::string problem;
    try {
        const auto parsed = tessel::jsondepth::parseOrThrow(platform::files::readFileNoFollow(file, maxFileBytes));
        if (!parsed.is_array()) throw cardjson::CardFormatError("the file does not hold a list of cards");
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            // Each card has its own try, so a bad one is noted and the rest are still read. Cards
            // are counted from 1: a bad third card gives "card 3: ...".
            try {
                actions_.push_back(afterRestart(FrozenAction::fromJSON(parsed[i])));
            } catch (const cardjson::CardFormatError& error) {
                problem += (problem.empty() ? "" : "; ") + ("card " + std::to_string(i + 1) + ": " + error.what());
            }
        }
    } catch (const platform::files::FileError& error) {
        // No file yet is the normal first start, not a problem to report.
        if (error.kind() == platform::files::FileError::Kind::notFound) return;
        problem = error.what();
    } catch (const std::exception& error) {
        problem = error.what();
    }
    if (problem.empty()) return;
    // Kept for the owner to look at: the next save writes only the cards that could be read.
    const auto kept = platform::files::setAside(file, ".corrupt");
    // Looks at the disk itself, because this flag decides whether save may write to that path.
    fileKeptInPlace_ = stillThere(file);
    loadProblem_ = file.string() + " could not be read (" + problem + "); " +
                   (!kept || fileKeptInPlace_ ? "it could not be moved aside, so it is not written over."
                                              : "it was kept beside it as " + kept->filename().string() + ", and " +
                                                    std::to_string(actions_.size()) + " readable cards were kept.");
}

void PendingStore::save(AgentDate now) {
    std::erase_if(actions_, [&](const FrozenAction& card) {
        if (isOpen(card.state)) {
            // Nobody can approve it any more; past a day it only fills the file.
            return std::holds_alternative<CardState::Proposed>(card.state.value) &&
                   secondsBetween(card.expiresAt, now) > keepFinished;
        }
        // A card that load turned from running to unknown has no finishing time, so its age counts
        // from its creation.
        return secondsBetween(card.finishedAt.value_or(card.createdAt), now) > keepFinished;
    });
    const auto file = url();
    // Each save tries once more to move the damaged file aside. Until that works nothing is
    // written, and changes to the cards live only in memory.
    if (fileKeptInPlace_) {
        platform::files::setAside(file, ".corrupt");
        fileKeptInPlace_ = stillThere(file);
        if (fileKeptInPlace_) {
            saveProblem_ = file.string() + " is damaged and could not be moved aside; the cards were not saved.";
            return;
        }
    }
    if (!makePrivateFolder(root_)) {
        saveProblem_ = "the folder " + root_.string() + " could not be made; the cards were not saved.";
        return;
    }
    json list = json::array();
    for (const auto& card : actions_) list.push_back(card.toJSON());
    try {
        platform::files::writeFileAtomically(file, cardjson::canonical(list), 0600);
        saveProblem_.reset();
    } catch (const platform::files::FileError& error) {
        saveProblem_ = error.what();
    }
}

// The pointer is good only until the list next changes: adding or pruning can move the cards.
FrozenAction* PendingStore::find(const std::string& id) {
    for (auto& card : actions_)
        if (card.id == id) return &card;
    return nullptr;
}

void PendingStore::add(FrozenAction card, AgentDate now) {
    willChange.emit();
    // A copy goes into the list, so the audit line below can still be written from card whatever
    // the save prunes.
    actions_.push_back(card);
    save(now);
    std::string reasons;
    for (const auto& reason : card.decision.reasons) reasons += (reasons.empty() ? "" : "; ") + reason;
    audit_.append(card, "proposed", reasons, std::nullopt, now);
}

std::optional<FrozenAction> PendingStore::get(const std::string& id) const {
    for (const auto& card : actions_)
        if (card.id == id) return card;
    return std::nullopt;
}

std::vector<FrozenAction> PendingStore::pending(AgentDate now) const {
    std::vector<FrozenAction> result;
    // The mirror of the test in approve: a card exactly at expiresAt is not pending and cannot be
    // approved.
    for (const auto& card : actions_)
        if (std::holds_alternative<CardState::Proposed>(card.state.value) && card.expiresAt > now) result.push_back(card);
    return result;
}

std::vector<FrozenAction> PendingStore::undoable(AgentDate now) const {
    std::vector<FrozenAction> result;
    for (const auto& card : actions_) {
        const auto* done = std::get_if<CardState::Done>(&card.state.value);
        if (done && done->undoID && !done->undoID->empty() && card.finishedAt &&
            secondsBetween(*card.finishedAt, now) < undoWindow) {
            result.push_back(card);
        }
    }
    return result;
}

std::optional<ApprovalToken> PendingStore::approve(const std::string& id, AgentDate now) {
    const auto card = get(id);
    if (!card || !std::holds_alternative<CardState::Proposed>(card->state.value)) return std::nullopt;
    // Expiry is tested before the digest, so a card that is both too old and changed ends as
    // expired, not failed.
    if (now >= card->expiresAt) {
        set(id, {CardState::Expired{}}, now);
        return std::nullopt;
    }
    if (FrozenAction::hash(card->action) != card->sha256) {
        set(id, {CardState::Failed{tessel::L("카드 내용이 바뀌었어요. 다시 계획할게요")}}, now);
        return std::nullopt;
    }
    set(id, {CardState::Approved{}}, now);
    // The token carries the digest that was just checked; Executor::run compares it with the
    // stored card's before it runs the act.
    return ApprovalToken{id, card->sha256};
}

void PendingStore::cancel(const std::string& id, AgentDate now) {
    const auto card = get(id);
    if (!card) return;
    if (std::holds_alternative<CardState::Proposed>(card->state.value) ||
        std::holds_alternative<CardState::Approved>(card->state.value)) {
        set(id, {CardState::Cancelled{}}, now);
    }
}

void PendingStore::set(const std::string& id, CardState state, AgentDate now) {
    // Tested before the signal, so an unknown id announces nothing.
    if (!find(id)) return;
    willChange.emit();
    // Looked up again after the signal, since a listener that adds a card can move the list in
    // memory.
    FrozenAction* card = find(id);
    card->state = std::move(state);
    // Must be stamped before the save, which measures the age of finished cards from this time.
    if (!isOpen(card->state)) card->finishedAt = now;
    const FrozenAction changed = *card;  // the save may prune around it
    save(now);
    std::string summary;
    std::optional<std::string> undoID;
    if (const auto* done = std::get_if<CardState::Done>(&changed.state.value)) {
        summary = done->summary;
        undoID = done->undoID;
    } else if (const auto* failed = std::get_if<CardState::Failed>(&changed.state.value)) {
        summary = failed->reason;
    } else if (const auto* unknown = std::get_if<CardState::Unknown>(&changed.state.value)) {
        summary = unknown->reason;
    }
    // The state's name is the audit event. Approved, running, cancelled and expired leave the
    // summary empty.
    audit_.append(changed, stateName(changed.state), summary, undoID, now);
}

}  // namespace kettlemoor
