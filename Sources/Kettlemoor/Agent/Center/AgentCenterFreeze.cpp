/*
 * Turns a proposed act into a card that the owner can decide on, and checks such a card again
 * later. freeze settles the sending account first, then gathers concerns, asks the policy for a
 * decision and, where needed, has a model review the act before the card is stored. guardCheck is
 * shared by freeze and recheck, so both judge an act by the same inputs. The review runs through
 * offload, so the card may reach the callback only after freeze has returned.
 */
#include <algorithm>
#include <chrono>
#include <utility>

#include "Kettlemoor/Agent/Policy/ActionReviewer.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

// The reminder a completion names, for the policy's question whether it is in the program's list.
const std::string* completedReminder(const AgentAction& action) {
    const auto* done = std::get_if<AgentAction::ReminderDone>(&action.value);
    return done ? &done->id : nullptr;
}

}  // namespace

// Settles which account a mail or a reply goes out from. Only accounts that are switched on and
// not custom qualify. A draft naming one of them keeps it, any other draft gets the first that
// qualifies, and with none the field is cleared, which later makes sendMail open the compose
// window. Other acts pass through unchanged.
AgentAction AgentCenter::withAccount(AgentAction action) const {
    MailDraft* draft = nullptr;
    if (auto* send = std::get_if<AgentAction::MailSend>(&action.value)) draft = &send->draft;
    if (auto* reply = std::get_if<AgentAction::MailReply>(&action.value)) draft = &reply->draft;
    if (!draft) return action;
    std::vector<std::string> candidates;
    for (const auto& account : around.mailAccounts())
        if (account.on && account.preset != MailPreset::custom) candidates.push_back(account.id());
    const bool named = draft->accountID &&
                       std::find(candidates.begin(), candidates.end(), *draft->accountID) != candidates.end();
    if (!named) draft->accountID = candidates.empty() ? std::nullopt : std::optional(candidates.front());
    return action;
}

std::set<std::string> AgentCenter::ownerAddresses() const {
    std::set<std::string> addresses;
    // Accounts that are switched off are included too. Lowering the case makes spellings that
    // differ only in case fall together in the set.
    for (const auto& account : around.mailAccounts()) addresses.insert(tessel::text::lowered(MailSender::address(account)));
    return addresses;
}

std::vector<Concern> AgentCenter::guardCheck(const AgentAction& action, Origin origin, std::string_view ownerWords,
                                             AgentDate proposedAt, AgentDate now,
                                             const std::optional<std::string>& excluding) const {
    std::vector<std::string> received;
    for (const auto& item : around.inboxMemory())
        if (item.preview) received.push_back(*item.preview);
    // The excluded id also names the card whose received texts were kept. If there are none for
    // it, the texts of the current run are used instead.
    const auto kept = excluding ? cardReceived.find(*excluding) : cardReceived.end();
    const auto& run = kept != cardReceived.end() ? kept->second : runReceived;
    received.insert(received.end(), run.begin(), run.end());
    // The card being checked is left out of the counts, so that it does not use up its own
    // allowance.
    return AgentGuard::all(action, origin, ownerWords, proposedAt, now, received, counts(now, excluding), Airports::known);
}

void AgentCenter::freeze(AgentAction proposed, Origin origin, std::string ownerWords, std::optional<AgentAI> engine,
                         std::optional<std::string> goal, AgentDate now, std::function<void(FrozenAction)> done) {
    // This must come before the checks and the hash, so that both cover the account the mail will
    // be sent from.
    AgentAction action = withAccount(std::move(proposed));
    const auto concerns = guardCheck(action, origin, ownerWords, now, now, std::nullopt);
    const auto* reminder = completedReminder(action);
    // The last argument is true only for a completed reminder that is in the agent's list. For any
    // other act the pointer is null and the lookup is skipped.
    Decision decision = AgentPolicy::decide(action, origin, policy.get(), ownerAddresses(), ruleUses(now), concerns,
                                            now, reminder && around.inAgentList(*reminder));

    FrozenAction card;
    card.id = platform::newUUID();
    card.origin = origin;
    for (const auto& concern : concerns) card.concerns.push_back(concern.message);
    card.createdAt = now;
    const double lifetime = origin == Origin::chat ? FrozenAction::chatLifetime : FrozenAction::backgroundLifetime;
    // The lifetime is a floating-point number of seconds and has to be cast to the clock's own
    // tick before it can be added.
    card.expiresAt = now + std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(lifetime));
    card.sha256 = FrozenAction::hash(action);
    card.state = CardState{CardState::Proposed{}};

    // The card exists only once it is stored; the review, when one runs, comes before that.
    const auto store = [this, now](FrozenAction made, const std::function<void(FrozenAction)>& finish) {
        pending.add(made, now);
        finish(std::move(made));
    };
    // A blocked act is not sent for review, and without an engine the policy's decision stands as
    // it is.
    if (!decision.needsReview || decision.tier == Tier::blocked || !engine || !engine->engine) {
        card.action = std::move(action);
        card.decision = std::move(decision);
        store(std::move(card), done);
        return;
    }

    // The prompt reads the action, so it has to be built before the action is moved into the card.
    const std::string prompt = ActionReviewer::prompt(now, ownerWords, goal, origin, action);
    // Shared by both steps: the first fills it with the verdict and the second reads it. It stays
    // empty when the review throws.
    auto answer = std::make_shared<std::optional<ActionReviewer::ReviewVerdict>>();
    auto asked = [answer, reviewer = engine->engine, prompt] {
        try {
            *answer = ActionReviewer::parse(
                reviewer->structured(ActionReviewer::system(appLanguage()), prompt, ActionReviewer::schema(), true));
        } catch (...) {
            // A review that cannot be had leaves the card for the owner to check.
        }
    };
    card.action = std::move(action);
    auto folded = [this, alive = std::weak_ptr<char>(planAlive_), answer, card = std::move(card),
                   decision = std::move(decision), store, done = std::move(done)]() mutable {
        // Once the centre is gone nothing may be touched through this, so the card is not stored
        // and done is not called.
        if (alive.expired()) return;
        auto [tier, note, blocking] = ActionReviewer::apply(*answer, std::move(decision));
        const bool ok = *answer && (*answer)->verdict == ActionReviewer::ReviewVerdict::Verdict::ok;
        // The fixed approval text appears only for an actual ok verdict. An empty answer or any
        // other verdict shows the note that apply returned.
        card.reviewer = ok ? std::optional<std::string>("내용이 부탁과 맞아요") : std::move(note);
        if (blocking) tier.reasons.emplace_back("reviewer-block");
        card.decision = std::move(tier);
        store(std::move(card), done);
    };
    around.offload(std::move(asked), std::move(folded));
}

// Repeats the guard check for an existing card at the present time, keeping its origin and
// creation time. If the card is not found, it is treated as a chat proposal made just now.
std::vector<Concern> AgentCenter::recheck(const AgentAction& action, const std::string& id,
                                          const std::optional<std::string>& given) const {
    const auto card = pending.get(id);
    const AgentDate current = now();
    std::string ownerWords;
    // Words passed in win over those remembered for the card. With neither, the check runs on an
    // empty text.
    if (given) {
        ownerWords = *given;
    } else if (const auto found = words.find(id); found != words.end()) {
        ownerWords = found->second;
    }
    return guardCheck(action, card ? card->origin : Origin::chat, ownerWords, card ? card->createdAt : current, current,
                      id);
}

}  // namespace kettlemoor
