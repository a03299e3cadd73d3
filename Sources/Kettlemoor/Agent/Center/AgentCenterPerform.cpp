/*
 * Carries out a card's action. The closure made by perform() passes each action to act(), which
 * picks a path by the action's type: the native hands, mail, a message, the web, a goal, memory or
 * an undo. Results travel through a completion callback as a PerformResult or an exception
 * pointer. undoIDFor() reads a card's finished state from the pending store, and choose() resumes
 * a plan that stopped at a choice of addresses and ends in a new card. Callbacks that come back to
 * the centre's members hold a weak pointer to performAlive_ and check it first.
 */
#include <algorithm>
#include <chrono>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Kettlemoor/Agent/Native/NativeActions.hpp"
#include "Kettlemoor/Agent/Shop/ShopSummary.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/Uuid.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Inherits the call operator of every lambda given, so std::visit picks the branch by the
// alternative's type. An alternative without a branch fails to compile.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// The error is returned as a value and not thrown, because it has to travel through the completion
// callback.
Executor::Performed failure(const std::string& message) { return std::make_exception_ptr(AgentFailure(message)); }

Executor::Performed summary(const char* text) { return PerformResult{tessel::L(text), std::nullopt}; }

double seconds(AgentDate date) { return std::chrono::duration<double>(date.time_since_epoch()).count(); }

// The prices of the user's own shopping search, fetched off the main thread.
void shopPrices(const std::string& query, std::function<void(std::string)> done) {
    auto& queue = platform::MainQueue::shared();
    platform::WorkerPool::shared().run([&queue, query, done = std::move(done)]() mutable {
        auto text = ShopSummary::fetch(query, platform::SecretStore::desktop(), BYOAPIClient::sessionTransport(25));
        // The text goes back through the main queue, so done runs there and not on the worker.
        queue.post([text = std::move(text), done = std::move(done)]() mutable { done(std::move(text)); });
    });
}

}  // namespace

// Wires the hands to the program's real services. act() and undoAct() reach those services only
// through these members.
AgentCenter::Hands AgentCenter::Hands::program() {
    Hands made;
    made.native = [](const AgentAction& action, const std::string& id, bool agentOnly,
                     std::function<void(Executor::Performed)> done) {
        NativeActions::program().perform(action, id, agentOnly, std::move(done));
    };
    made.prepareMail = [](const MailDraft& draft, Failed done) { NativeActions::program().prepareMail(draft, std::move(done)); };
    made.calendarUndo = [](const std::string& undoID, Failed done) { AgentCalendar::program().undo(undoID, std::move(done)); };
    // The keychain is read at each call, so the hands hold no password between sends.
    made.password = [](const MailAccount& account) { return MailKeychain::load(account); };
    made.smtp = [](const MailDraft& draft, const MailAccount& from, const std::string& password,
                   const std::string& messageID, const std::optional<std::string>& inReplyTo, AgentDate now,
                   const std::optional<std::string>& fromName) {
        return MailSender().send(draft, from, password, messageID, inReplyTo, now, fromName);
    };
    made.replaceProposal = [](const std::string& oldID, const std::string& newID) {
        AssistantModel::shared().replaceProposal(oldID, newID);
    };
    made.shopSummary = shopPrices;
    return made;
}

// Builds the closure on the first call and returns copies of it from then on. It captures this, so
// a call made after performAlive_ has expired answers with a failure and doesn't enter act().
Executor::Perform AgentCenter::perform() {
    if (perform_) return *perform_;
    perform_ = [this, alive = std::weak_ptr<char>(performAlive_)](
                   const AgentAction& action, const std::string& id, std::function<void(Executor::Performed)> done) {
        if (alive.expired()) return done(failure(ChatError{ChatError::Kind::other, {}}.message()));
        // The outcome can arrive much later, so the centre is checked again before the rule is
        // counted. The outcome itself is passed on even when the centre is gone.
        act(action, id, [this, alive, action, id, done = std::move(done)](Executor::Performed outcome) {
            // A use of the standing rule is spent whether or not the act worked.
            if (!alive.expired()) {
                const auto card = pending.get(id);
                if (card && card->decision.tier == Tier::preapproved) countRule(action, now());
            }
            done(std::move(outcome));
        });
    };
    return *perform_;
}

// Exactly one branch runs for an action. That is why each can move done away although all of them
// capture it by reference.
void AgentCenter::act(const AgentAction& action, const std::string& id,
                      std::function<void(Executor::Performed)> done) {
    const auto native = [&] {
        const auto card = pending.get(id);
        // True for an unknown card and for the two tiers that run without a tap; a card of any
        // other tier gives false.
        const bool agentOnly =
            !card || card->decision.tier == Tier::auto_ || card->decision.tier == Tier::preapproved;
        hands.native(action, id, agentOnly, std::move(done));
    };
    std::visit(Overloaded{
                   [&](const AgentAction::EventAdd&) { native(); },
                   [&](const AgentAction::ReminderAdd&) { native(); },
                   [&](const AgentAction::ReminderDone&) { native(); },
                   [&](const AgentAction::MessagePrepare& message) {
                       prepareMessage(message.to, message.body, std::move(done));
                   },
                   [&](const AgentAction::KakaoPrepare&) { native(); },
                   [&](const AgentAction::MailSend& send) { sendMail(send.draft, id, std::nullopt, std::move(done)); },
                   [&](const AgentAction::MailReply& reply) {
                       sendMail(reply.draft, id, reply.inReplyTo, std::move(done));
                   },
                   [&](const AgentAction::ShopSearch& search) {
                       hands.shopSummary(search.query, [done = std::move(done)](std::string text) {
                           done(PerformResult{std::move(text), std::nullopt});
                       });
                   },
                   [&](const AgentAction::FlightSearch&) { done(summary("아래 버튼으로 바로 찾아볼 수 있어요")); },
                   [&](const AgentAction::GoalCreate& goal) { done(createGoal(goal.goal, id)); },
                   [&](const AgentAction::MemoryAdd& fact) {
                       memory.add(fact.key, fact.value, true);
                       done(summary("기억했어요. 비서 설정에서 고치거나 지울 수 있어요"));
                   },
                   [&](const AgentAction::Undo& undo) { undoAct(undo.actionID, std::move(done)); },
                   [&](const AgentAction::MessageSend& message) {
                       performMessage(message.to, message.body, std::move(done));
                   },
                   [&](const AgentAction::Web& web) { done(performWeb(web.step)); },
               },
               action.value);
}

// Turns the draft into an active goal whose nextRun equals its createdAt. The interval is raised
// to at least 60 minutes: a draft of 15 becomes 60, one of 180 stays 180. If the list refuses the
// goal, the user is told that it is full.
Executor::Performed AgentCenter::createGoal(const GoalDraft& draft, const std::string& id) {
    const double current = seconds(now());
    Goal goal;
    goal.id = platform::newUUID();
    goal.title = draft.title;
    goal.kind = draft.kind;
    if (const auto said = words.find(id); said != words.end()) goal.ownerWords = said->second;
    goal.everyMinutes = std::max<std::int64_t>(draft.everyMinutes, 60);
    goal.state = {GoalState::Active{}};
    goal.createdAt = current;
    goal.nextRun = current;
    if (!goals.add(std::move(goal))) {
        return failure(tessel::L("맡긴 일은 10개까지예요. 끝난 일을 지우고 다시 부탁해 주세요."));
    }
    return summary("'맡긴 일'에 남겨 뒀어요. 아직은 확인하지 않아서 알림이 오지 않아요");
}

// A card that can't be undone is answered before the calendar is touched. It is marked in undone_
// only after the calendar reports success, so a failed undo can be tried again.
void AgentCenter::undoAct(const std::string& actionID, std::function<void(Executor::Performed)> done) {
    const auto undoID = undoIDFor(actionID);
    if (!undoID) return done(failure(tessel::L("되돌릴 일을 찾지 못했어요")));
    // undoIDFor() gives a value only for an id that parses, so canonicalUUID() can be dereferenced
    // without another check.
    hands.calendarUndo(*undoID, [this, alive = std::weak_ptr<char>(performAlive_), cardID = *platform::canonicalUUID(actionID),
                                 done = std::move(done)](std::exception_ptr failed) {
        if (failed) return done(failed);
        if (!alive.expired()) undone_.insert(cardID);
        done(summary("되돌렸어요"));
    });
}

// Gives an undo id only if the card's id parses, the card hasn't been undone, it is still in the
// store, and its state is Done with a non-empty undo id. Both lookups use the canonical form, so
// two spellings of one UUID count as the same card.
std::optional<std::string> AgentCenter::undoIDFor(const std::string& cardID) const {
    const auto id = platform::canonicalUUID(cardID);
    if (!id || undone_.contains(*id)) return std::nullopt;
    const auto card = pending.get(*id);
    if (!card) return std::nullopt;
    const auto* done = std::get_if<CardState::Done>(&card->state.value);
    if (!done || !done->undoID || done->undoID->empty()) return std::nullopt;
    return done->undoID;
}

// Parses the stored answer again with lookups narrowed to the picked address, then freezes the
// action into a card to confirm. A bad index, no open choice or no AI of the user's own gives an
// empty list and leaves the choice as it was.
void AgentCenter::choose(int index, std::function<void(std::vector<ChatMessage>)> done) {
    if (!pendingChoice || index < 0 || static_cast<std::size_t>(index) >= pendingChoice->addresses.size()) {
        return done({});
    }
    auto engine = around.ownAI();
    if (!engine) return done({});
    // The choice is used up before the work is offloaded, so a second tap finds none and can't
    // make a second card.
    auto choice = std::move(*pendingChoice);
    pendingChoice.reset();
    const std::string chosen = textmatch::lower(choice.addresses[static_cast<std::size_t>(index)]);

    // Only the name the choice was offered for gets the picked address: its own lookup still
    // lists it. Every other name is found as it was the first time.
    const auto picking = [chosen](AgentPlanner::Lookup real) -> AgentPlanner::Lookup {
        return [chosen, real = std::move(real)](const std::string& name) {
            auto found = real ? real(name) : std::vector<std::string>{};
            const bool offered = std::any_of(found.begin(), found.end(), [&](const std::string& address) {
                return textmatch::lower(address) == chosen;
            });
            // With "m@a" chosen, a lookup that lists "M@A" and "m@b" shrinks to "m@a", in lower
            // case. A lookup that doesn't list it comes back whole.
            return offered ? std::vector<std::string>{chosen} : found;
        };
    };
    auto plan = std::make_shared<AgentPlan>();
    const AgentDate current = now();
    // Captures copies and not this, so it needs no check of performAlive_. The shared plan carries
    // its result over to parsed.
    auto parse = [plan, answer = choice.answer, ownerWords = choice.words, mail = picking(around.addresses),
                  phone = picking(around.phones), current] {
        *plan = AgentPlanner::parse(answer, ownerWords, std::nullopt, mail, phone, current);
    };
    auto parsed = [this, alive = std::weak_ptr<char>(performAlive_), plan, ownerWords = choice.words,
                   engine = std::move(engine), done = std::move(done)]() mutable {
        if (alive.expired()) return;
        if (!plan->action) return done({ChatMessage::fresh(ChatMessage::Role::notice, tessel::L("다시 부탁해 주세요."))});
        freeze(*plan->action, Origin::chat, ownerWords, std::move(engine), std::nullopt, now(),
               [this, alive, ownerWords, done = std::move(done)](FrozenAction card) {
                   if (alive.expired()) return;
                   // createGoal() looks up the owner's words by card id, so they are recorded
                   // before the proposal is shown.
                   words[card.id] = ownerWords;
                   auto message = ChatMessage::fresh(ChatMessage::Role::character, tessel::L("이렇게 할게요. 확인해 주세요."));
                   message.proposal = card.id;
                   done({std::move(message)});
               });
    };
    around.offload(std::move(parse), std::move(parsed));
}

}  // namespace kettlemoor
