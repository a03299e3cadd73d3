/*
 * Takes a card from permission to outcome. run and runAuto each test their own conditions on a
 * copy of the stored card, then meet in execute, which compares the digest, refuses a blocked tier
 * and asks the caller's recheck. An act that is not outbound goes straight to act; an outbound one
 * waits in a countdown, and endCountdown looks at the store again before it calls act. State
 * changes go through the store, so they are saved and logged there, while the countdown's
 * bookkeeping lives only in memory.
 */
#include "Kettlemoor/Agent/Cards/Executor.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

template <class S>
bool is(const CardState& state) {
    return std::holds_alternative<S>(state.value);
}

CardState failed(std::string reason) { return {CardState::Failed{std::move(reason)}}; }

CardState notFound() { return failed(tessel::L("카드를 찾지 못했어요")); }

// Joins the blocking messages alone: a blocking "A", a non-blocking "B" and a blocking "C" give "A
// C".
std::string joined(const std::vector<Concern>& concerns) {
    std::string text;
    for (const Concern& concern : concerns) {
        if (!concern.blocking) continue;
        if (!text.empty()) text += ' ';
        text += concern.message;
    }
    return text;
}

bool anyBlocking(const std::vector<Concern>& concerns) {
    for (const Concern& concern : concerns) {
        if (concern.blocking) return true;
    }
    return false;
}

}  // namespace

Executor::Executor(PendingStore& store, Delay delay, Now now)
    : store_(store), delay_(std::move(delay)), now_(std::move(now)) {}

Executor::Delay Executor::queueDelay(platform::MainQueue& queue) {
    // The queue is captured by reference and must outlive the returned delay.
    return [&queue](double seconds, std::function<void(bool)> done) {
        return queue.after(seconds, [done = std::move(done)] { done(true); });
    };
}

Executor::Delay Executor::mainQueueDelay() {
    return [](double seconds, std::function<void(bool)> done) {
        return queueDelay(platform::MainQueue::shared())(seconds, std::move(done));
    };
}

AgentDate Executor::systemNow() { return std::chrono::system_clock::now(); }

void Executor::run(const std::string& id, const std::optional<ApprovalToken>& token, Recheck recheck, Perform perform,
                   Finished finished) {
    const auto card = store_.get(id);
    if (!card) return finished(notFound());
    // A second run of a card already counting down would send it twice.
    const bool mayRun = token && token->id == id && token->hash == card->sha256 && is<CardState::Approved>(card->state) &&
                        !countingDown.get().contains(id);
    if (!mayRun) return finished(refuse(*card));
    execute(*card, {CardState::Approved{}}, std::move(recheck), std::move(perform), std::move(finished));
}

void Executor::runAuto(const std::string& id, Recheck recheck, Perform perform, Finished finished) {
    const auto card = store_.get(id);
    if (!card) return finished(notFound());
    const Tier tier = card->decision.tier;
    // No approve() call has tested the expiry on this path, so it is tested here; a card exactly
    // at expiresAt is refused. run leaves the expiry to approve(), which gives no token for an
    // expired card.
    const bool mayRun = card->origin == Origin::chat && (tier == Tier::auto_ || tier == Tier::preapproved) &&
                        is<CardState::Proposed>(card->state) && now_() < card->expiresAt &&
                        !countingDown.get().contains(id);
    if (!mayRun) return finished(refuse(*card));
    execute(*card, {CardState::Proposed{}}, std::move(recheck), std::move(perform), std::move(finished));
}

void Executor::cancel(const std::string& id) {
    // The request is noted only during a countdown, because endCountdown is what takes it out
    // again; noted at another time, it would stay and cancel a later countdown of the same card.
    // The wait itself is not cut short here: endCountdown finds the request when the wait ends.
    if (countingDown.get().contains(id)) cancelRequested_.insert(id);
    store_.cancel(id, now_());
}

// Logs the refusal and answers with a failed state, but leaves the stored card as it is. A second
// run of a card that is counting down therefore does not disturb the first.
CardState Executor::refuse(const FrozenAction& card) {
    const std::string reason = tessel::L("확인 버튼으로만 실행할 수 있어요");
    store_.audit().append(card, "refused", reason, std::nullopt, now_());
    return failed(reason);
}

void Executor::execute(const FrozenAction& card, CardState expected, Recheck recheck, Perform perform,
                       Finished finished) {
    // The digest is computed afresh from the act, so an act that differs from what was frozen
    // stops here, before the recheck or the countdown.
    if (FrozenAction::hash(card.action) != card.sha256) {
        return finished(write(card.id, failed(tessel::L("카드 내용이 바뀌었어요. 다시 계획할게요"))));
    }
    if (card.decision.tier == Tier::blocked) return finished(write(card.id, failed(tessel::L("이 일은 하지 않아요"))));
    const auto concerns = recheck(card.action);
    if (anyBlocking(concerns)) return finished(write(card.id, failed(joined(concerns))));

    if (!isOutbound(card.action.type())) return act(card, std::move(perform), std::move(finished));

    // Must come before the delay starts: a delay may call back at once, and endCountdown then has
    // to find the id to remove it.
    setCountingDown(card.id, true);
    std::weak_ptr<char> alive = alive_;
    // The card and the functions are captured by copy, since the references passed in end with the
    // caller. The alive check comes first because the executor may be gone by the time the wait
    // ends.
    auto handle = delay_(countdownSeconds, [this, alive, card, expected, perform, finished](bool waited) {
        if (alive.expired()) return;
        endCountdown(card, expected, waited, perform, finished);
    });
    // A delay that answered at once has ended the countdown already.
    if (countingDown.get().contains(card.id)) waits_[card.id] = std::move(handle);
}

void Executor::endCountdown(const FrozenAction& card, const CardState& expected, bool waited, Perform perform,
                            Finished finished) {
    waits_.erase(card.id);
    setCountingDown(card.id, false);
    // The wait, the published id and the request are all cleared before any outcome is handled, so
    // none of them is left over for a later run of this card.
    const bool cancelled = cancelRequested_.erase(card.id) > 0;
    const auto current = store_.get(card.id);
    if (cancelled || !waited) {
        // The store's cancel has usually written the state already, and writing it again would add
        // a second audit line. A wait cut short with no cancel still has to be written.
        if (current && is<CardState::Cancelled>(current->state)) return finished(current->state);
        return finished(write(card.id, {CardState::Cancelled{}}));
    }
    // The card may have been withdrawn or replaced in the store while it waited (a retyped
    // address cancels it there); then the act must not start.
    if (!current) return finished(notFound());
    // The expected state is approved for run and proposed for runAuto. A card that was approved
    // and has since been cancelled is reported as cancelled, with nothing written.
    if (current->state != expected) return finished(current->state);
    act(card, std::move(perform), std::move(finished));
}

void Executor::act(const FrozenAction& card, Perform perform, Finished finished) {
    // Saved before the act starts: if the program ends during the act, the card is found as
    // running at the next load and becomes unknown, not ready to run again. It also puts the card
    // out of reach of the store's cancel.
    write(card.id, {CardState::Running{}});
    std::weak_ptr<char> alive = alive_;
    // Answered once: a second answer, or a throw after the answer, changes nothing.
    auto answered = std::make_shared<bool>(false);
    auto done = [this, alive, answered, id = card.id, finished](Performed outcome) {
        if (alive.expired() || *answered) return;
        *answered = true;
        finished(write(id, ended(outcome)));
    };
    try {
        // A throw from the function takes the same path as an error it reports, so the card does
        // not stay running.
        perform(card.action, card.id, done);
    } catch (...) {
        done(std::current_exception());
    }
}

CardState Executor::ended(const Performed& outcome) {
    if (const auto* result = std::get_if<PerformResult>(&outcome)) return {CardState::Done{result->summary, result->undoID}};
    try {
        // A null exception pointer is not rethrown and falls through to the general reason.
        if (const auto& error = std::get<std::exception_ptr>(outcome)) std::rethrow_exception(error);
    } catch (const MailUnknown& unknown) {
        return {CardState::Unknown{unknown.reason}};
    } catch (const std::exception& error) {
        return failed(error.what());
    } catch (...) {
        // Nothing readable was thrown: the general reason below.
    }
    return failed(tessel::L("알 수 없는 문제로 하지 못했어요"));
}

CardState Executor::write(const std::string& id, CardState state) {
    store_.set(id, state, now_());
    return state;
}

void Executor::setCountingDown(const std::string& id, bool counting) {
    // The set is copied, changed and set as a whole, so that observers are told of the change.
    auto ids = countingDown.get();
    if (counting) {
        ids.insert(id);
    } else {
        ids.erase(id);
    }
    countingDown.set(std::move(ids));
}

}  // namespace kettlemoor
