/*
 * Checks which cards the executor runs, when it runs them, and what state and audit lines each run
 * leaves behind. The fixture joins a real store in a temporary folder, a hand-driven queue and a
 * fake act, so a countdown moves only when a test advances the queue. A typical test adds a card,
 * approves it, runs it with the token, and then compares the callback's result, the stored state
 * and the log. Acts that reach other people wait ten seconds first; the others end inside the call
 * to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "CardFixtures.hpp"
#include "Kettlemoor/Agent/Cards/Executor.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

const std::string refusedText = "확인 버튼으로만 실행할 수 있어요";
const CardState proposed{CardState::Proposed{}};
const CardState approved{CardState::Approved{}};
const CardState cancelled{CardState::Cancelled{}};

CardState failed(std::string reason) { return {CardState::Failed{std::move(reason)}}; }

// A perform that records its calls and answers as told.
struct FakePerform {
    // Read at each call, so a test can replace it between cards. The default is a success with an
    // undo id.
    std::function<Executor::Performed()> answer = [] { return Executor::Performed{PerformResult{"했어요", "r:1"}}; };
    std::vector<std::string> calls;

    Executor::Perform function() {
        // The returned function keeps a pointer to this object, so the object has to outlive every
        // run that was given it.
        return [this](const AgentAction&, const std::string& id, std::function<void(Executor::Performed)> done) {
            // The id is recorded before the answer is made, so an answer that throws still counts
            // as a call.
            calls.push_back(id);
            // The answer comes before the act's call returns. A run without a countdown therefore
            // already has its result when run() gives back control.
            done(answer());
        };
    }
};

// Holds one store, queue and executor per test. The members are public because the case tables use
// lambdas that reach them through an ExecutorTest&, which protected access would not allow from
// the derived test classes. Declaration order matters: the store needs the temporary folder for
// its path, and the executor needs the queue and the store, so each is built after what it uses
// and destroyed before it.
class ExecutorTest : public testing::Test {
public:
    // Cards, store calls and the executor all take their time from the queue's clock, so a test
    // has a single time to move.
    AgentDate now() const { return cardtest::at(queue_.clock().now()); }
    std::filesystem::path root() const { return temp_.path() / "Agent"; }

    FrozenAction added(AgentAction action, Origin origin = Origin::chat, Tier tier = Tier::confirm) {
        // The caller gets the card as it was when added. Later changes of state show only through
        // stored().
        auto card = cardtest::card(std::move(action), now(), origin, tier);
        store_.add(card, now());
        return card;
    }
    // The id must belong to a card in the store, since the lookup is dereferenced without a check.
    CardState stored(const std::string& id) const { return store_.get(id)->state; }
    // The audit states written for the card, in order.
    std::vector<std::string> audit(const std::string& id) const {
        std::vector<std::string> states;
        for (const json& line : cardtest::auditLines(root() / "actions.jsonl")) {
            // One log serves all cards of a test, so the lines are filtered by id to keep rows of
            // a case table apart.
            if (line["id"] == id) states.push_back(line["state"]);
        }
        return states;
    }

    // Runs a card the owner approves now; the result is none while the run has not ended.
    std::optional<CardState> approveAndRun(const FrozenAction& card, Executor::Recheck recheck = noConcerns) {
        const auto token = store_.approve(card.id, now());
        return run(card.id, token, std::move(recheck));
    }
    std::optional<CardState> run(const std::string& id, const std::optional<ApprovalToken>& token,
                                 Executor::Recheck recheck = noConcerns) {
        // The callback may fire long after this function has returned, when the queue advances.
        // The result therefore lives on the heap, shared by the callback and results_, and
        // lastResult() can read it later.
        auto result = std::make_shared<std::optional<CardState>>();
        executor_.run(id, token, std::move(recheck), perform_.function(), [result](CardState s) { *result = s; });
        results_.push_back(result);
        // This is a copy of the result as it stands now: empty while a countdown is open, even if
        // the same run ends later.
        return *result;
    }
    std::optional<CardState> runAuto(const std::string& id) {
        auto result = std::make_shared<std::optional<CardState>>();
        executor_.runAuto(id, noConcerns, perform_.function(), [result](CardState s) { *result = s; });
        results_.push_back(result);
        return *result;
    }
    // What the last run ended in, once the queue has moved on.
    const std::optional<CardState>& lastResult() const { return *results_.back(); }

    static std::vector<Concern> noConcerns(const AgentAction&) { return {}; }

    platform::ManualQueue queue_;
    testsupport::TempFolder temp_;
    PendingStore store_{root()};
    FakePerform perform_;
    Executor executor_{store_, Executor::queueDelay(queue_), [this] { return now(); }};
    std::vector<std::shared_ptr<std::optional<CardState>>> results_;
};

TEST_F(ExecutorTest, RefusedCardsKeepTheirStateAndLogOneRefusal) {
    struct Case {
        const char* name;
        // Prepares a card and runs it; gives the card and its state before the run.
        std::function<FrozenAction(ExecutorTest&)> start;
    };
    const auto confirmCard = [](ExecutorTest& t) { return t.added(cardtest::reminder()); };
    const Case cases[] = {
        {"no token", [&](ExecutorTest& t) {
             auto card = confirmCard(t);
             // The approval is real but its token is dropped, so the stored state is right and
             // only the token is lacking.
             t.store_.approve(card.id, t.now());
             t.run(card.id, std::nullopt);
             return card;
         }},
        {"token of another card", [&](ExecutorTest& t) {
             auto card = confirmCard(t);
             auto token = t.store_.approve(card.id, t.now());
             // The hash still fits the card; the id alone is wrong.
             token->id = platform::newUUID();
             t.run(card.id, token);
             return card;
         }},
        {"token with another hash", [&](ExecutorTest& t) {
             auto card = confirmCard(t);
             auto token = t.store_.approve(card.id, t.now());
             // The id still fits the card; the hash belongs to a reminder with another title.
             token->hash = FrozenAction::hash(cardtest::reminder("다른 일"));
             t.run(card.id, token);
             return card;
         }},
        {"card not approved", [&](ExecutorTest& t) {
             auto card = confirmCard(t);
             // Both the id and the hash match here, but the card is still proposed. A fitting
             // token must not stand in for the approval in the store.
             t.run(card.id, ApprovalToken{card.id, card.sha256});
             return card;
         }},
        {"auto run of a background card", [](ExecutorTest& t) {
             // The tier would allow an automatic run, so the background origin is what has to stop
             // it.
             auto card = t.added(cardtest::reminder(), Origin::background, Tier::auto_);
             t.runAuto(card.id);
             return card;
         }},
        {"auto run of a confirm card", [](ExecutorTest& t) {
             auto card = t.added(cardtest::reminder(), Origin::chat, Tier::confirm);
             t.runAuto(card.id);
             return card;
         }},
        {"auto run of an expired card", [](ExecutorTest& t) {
             // A preapproved chat card does run by itself while fresh, as
             // AnAutoCardGoesFromProposedToRunning shows, so the refusal here comes from its age.
             auto card = t.added(cardtest::reminder(), Origin::chat, Tier::preapproved);
             // The clock moves by exactly one lifetime, to the moment of expiry and no further, so
             // that moment already counts as expired.
             t.queue_.clock().advance(FrozenAction::chatLifetime);
             t.runAuto(card.id);
             return card;
         }},
        {"auto run of an approved card", [](ExecutorTest& t) {
             // Created after the clock was moved, this card is fresh again. It is refused because
             // an automatic run starts from a proposed card, not from an approved one.
             auto card = t.added(cardtest::reminder(), Origin::chat, Tier::auto_);
             t.store_.approve(card.id, t.now());
             t.runAuto(card.id);
             return card;
         }},
    };
    for (const auto& c : cases) {
        ExecutorTest& t = *this;
        const FrozenAction card = c.start(t);
        const CardState before = stored(card.id);
        EXPECT_EQ(lastResult(), failed(refusedText)) << c.name;
        EXPECT_EQ(stored(card.id), before) << c.name;
        const auto lines = audit(card.id);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), "refused") << c.name;
        // The check above fixes the refusal as the last line; this one makes sure it was not
        // logged twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "refused"), 1) << c.name;
    }
    EXPECT_TRUE(perform_.calls.empty());
}

TEST_F(ExecutorTest, ASecondRunOfADoneCardIsRefused) {
    const auto card = added(cardtest::reminder());
    const auto token = store_.approve(card.id, now());
    // A reminder has no countdown, so the first run is over before the second one starts with the
    // same token.
    EXPECT_EQ(run(card.id, token), (CardState{CardState::Done{"했어요", "r:1"}}));
    EXPECT_EQ(run(card.id, token), failed(refusedText));
    EXPECT_EQ(stored(card.id), (CardState{CardState::Done{"했어요", "r:1"}}));
    EXPECT_EQ(perform_.calls.size(), 1u);
    // The refusal adds a line to the log, but the card itself stays done.
    EXPECT_EQ(audit(card.id), (std::vector<std::string>{"proposed", "approved", "running", "done", "refused"}));
}

TEST_F(ExecutorTest, AMissingCardFailsAndWritesNothing) {
    EXPECT_EQ(run("7C0D3E6A-0000-4000-8000-000000000000", ApprovalToken{}), failed("카드를 찾지 못했어요"));
    EXPECT_EQ(runAuto("7C0D3E6A-0000-4000-8000-000000000000"), failed("카드를 찾지 못했어요"));
    // No card was ever added, so the log must not exist at all: neither building the store nor the
    // two failed runs may create it.
    EXPECT_FALSE(std::filesystem::exists(root() / "actions.jsonl"));
}

// Pins the checks made between a valid approval and the act. A row with zero rechecks must fail
// before the recheck is asked, and a row with one must have asked it exactly once. The first row
// also hands over a blocking concern, so its expected text shows that the digest decides first. In
// the third row the two blocking texts are joined by a space in their order, and the warning
// between them is left out.
TEST_F(ExecutorTest, LastChecksStopTheActBeforeItStarts) {
    const Concern blockA{Concern::Kind::secret, "비밀번호가 있어요", true};
    const Concern blockB{Concern::Kind::cap, "오늘은 다 했어요", true};
    const Concern warn{Concern::Kind::provenance, "확인해 주세요", false};
    struct Case {
        const char* name;
        AgentAction action;
        Tier tier;
        bool editAfterFreezing;
        std::vector<Concern> concerns;
        std::optional<CardState> result;  // none: the act runs
        int rechecks;
    };
    const Case cases[] = {
        {"act edited after freezing", cardtest::mail({cardtest::to("a@b.com")}), Tier::confirm, true, {blockA},
         failed("카드 내용이 바뀌었어요. 다시 계획할게요"), 0},
        {"blocked tier", cardtest::reminder(), Tier::blocked, false, {}, failed("이 일은 하지 않아요"), 0},
        {"two blocking concerns", cardtest::mail({cardtest::to("a@b.com")}), Tier::confirm, false,
         {blockA, warn, blockB}, failed("비밀번호가 있어요 오늘은 다 했어요"), 1},
        {"a warning only", cardtest::reminder(), Tier::confirm, false, {warn}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        auto card = cardtest::card(c.action, now(), Origin::chat, c.tier);
        // The digest was taken inside card() from the first address, so the new act no longer
        // matches it. The token below carries the old digest and therefore still fits the card.
        if (c.editAfterFreezing) card.action = cardtest::mail({cardtest::to("evil@x.com")});
        // The state is set by hand and the card is added already approved, without going through
        // approve(). The token is then built from the card's own id and digest.
        card.state = approved;
        store_.add(card, now());
        int rechecks = 0;
        const auto recheck = [&](const AgentAction&) {
            ++rechecks;
            return c.concerns;
        };
        // The fake is shared by the rows, so each row compares with the count before its own run.
        const auto calls = perform_.calls.size();
        const auto result = run(card.id, ApprovalToken{card.id, card.sha256}, recheck);
        if (c.result) {
            EXPECT_EQ(result, c.result) << c.name;
            EXPECT_EQ(stored(card.id), *c.result) << c.name;
            EXPECT_EQ(audit(card.id).back(), "failed") << c.name;
            EXPECT_EQ(perform_.calls.size(), calls) << c.name;
            // A stopped mail must end at once, without ever being left in the countdown.
            EXPECT_TRUE(executor_.countingDown.get().empty()) << c.name;
        } else {
            EXPECT_EQ(result, (CardState{CardState::Done{"했어요", "r:1"}})) << c.name;
        }
        EXPECT_EQ(rechecks, c.rechecks) << c.name;
    }
}

// Follows each kind of answer to the state it ends in. An error handed to the callback and one
// thrown by the act itself both give a failed card with the error's text, while MailUnknown gives
// its own state, because whether the mail went out is not known.
TEST_F(ExecutorTest, TheActsOutcomeBecomesTheFinalState) {
    struct Case {
        const char* name;
        std::function<Executor::Performed()> answer;
        CardState state;
        const char* line;
    };
    const Case cases[] = {
        {"result with undo id", [] { return Executor::Performed{PerformResult{"추가했어요", "r:42"}}; },
         {CardState::Done{"추가했어요", "r:42"}}, "done"},
        {"result without undo id", [] { return Executor::Performed{PerformResult{"열었어요", std::nullopt}}; },
         {CardState::Done{"열었어요", std::nullopt}}, "done"},
        {"outcome unknown", [] { return Executor::Performed{std::make_exception_ptr(MailUnknown("보냈는지 몰라요"))}; },
         {CardState::Unknown{"보냈는지 몰라요"}}, "unknown"},
        {"other error", [] { return Executor::Performed{std::make_exception_ptr(std::runtime_error("캘린더가 없어요"))}; },
         failed("캘린더가 없어요"), "failed"},
        {"perform throws", []() -> Executor::Performed { throw std::runtime_error("권한이 없어요"); },
         failed("권한이 없어요"), "failed"},
    };
    for (const auto& c : cases) {
        perform_.answer = c.answer;
        const auto card = added(cardtest::reminder());
        EXPECT_EQ(approveAndRun(card), c.state) << c.name;
        EXPECT_EQ(stored(card.id), c.state) << c.name;
        // The running line comes before the outcome in each row, also where the act throws at
        // once.
        EXPECT_EQ(audit(card.id), (std::vector<std::string>{"proposed", "approved", "running", c.line})) << c.name;
    }
}

TEST_F(ExecutorTest, AnAutoCardGoesFromProposedToRunning) {
    const auto card = added(cardtest::reminder(), Origin::chat, Tier::preapproved);
    EXPECT_EQ(runAuto(card.id), (CardState{CardState::Done{"했어요", "r:1"}}));
    // An automatic run never passes through approved, so the log has no such line.
    EXPECT_EQ(audit(card.id), (std::vector<std::string>{"proposed", "running", "done"}));
}

TEST(AgentActionOutbound, AreTheSendsToOtherPeople) {
    using T = AgentActionType;
    const std::set<T> outbound = {T::mailSend, T::mailReply, T::messageSend};
    // The loop goes over the whole list of types, so a type that isOutbound() newly accepts fails
    // here until it is added to the set.
    for (const T type : allAgentActionTypes()) {
        EXPECT_EQ(isOutbound(type), outbound.contains(type)) << static_cast<int>(type);
    }
}

TEST_F(ExecutorTest, OnlyActsThatReachSomeoneCountDown) {
    std::vector<std::set<std::string>> seen;
    auto watch = executor_.countingDown.didChange.connect([&] { seen.push_back(executor_.countingDown.get()); });

    const auto reminder = added(cardtest::reminder());
    EXPECT_EQ(approveAndRun(reminder), (CardState{CardState::Done{"했어요", "r:1"}}));
    // The set must not even be changed and changed back: a single notification would leave an
    // entry here.
    EXPECT_TRUE(seen.empty());

    const auto mail = added(cardtest::mail({cardtest::to("a@b.com")}));
    // An empty result means that the run is still waiting.
    EXPECT_FALSE(approveAndRun(mail));
    EXPECT_EQ(seen, (std::vector<std::set<std::string>>{{mail.id}}));
    // The wait is ten seconds. After 9.9 the act has not been called, and the 0.1 below completes
    // the time.
    queue_.advance(std::chrono::duration<double>(9.9));
    EXPECT_FALSE(lastResult());
    // The card stays approved while the countdown runs and becomes running only when the act
    // starts.
    EXPECT_EQ(stored(mail.id), approved);
    EXPECT_EQ(perform_.calls.size(), 1u);
    queue_.advance(std::chrono::duration<double>(0.1));
    EXPECT_EQ(lastResult(), (CardState{CardState::Done{"했어요", "r:1"}}));
    // Exactly two changes are expected, the id going in and the id coming out.
    EXPECT_EQ(seen, (std::vector<std::set<std::string>>{{mail.id}, {}}));
    EXPECT_EQ(perform_.calls, (std::vector<std::string>{reminder.id, mail.id}));
}

// Withdraws a mail in the middle of its countdown, once through the executor and twice through the
// store alone. In the store rows the executor is not told, so it has to look at the stored state
// again when the time is up and report what it finds, such as the failure text of the last row.
TEST_F(ExecutorTest, AnEndedCountdownNeverStartsAWithdrawnAct) {
    struct Case {
        const char* name;
        std::function<void(ExecutorTest&, const FrozenAction&)> during;
        CardState result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"owner's cancel", [](ExecutorTest& t, const FrozenAction& c) { t.executor_.cancel(c.id); }, cancelled,
         {"proposed", "approved", "cancelled"}},
        {"cancelled in the store", [](ExecutorTest& t, const FrozenAction& c) { t.store_.cancel(c.id, t.now()); },
         cancelled, {"proposed", "approved", "cancelled"}},
        {"failed in the store", [](ExecutorTest& t, const FrozenAction& c) { t.store_.set(c.id, failed("끝"), t.now()); },
         failed("끝"), {"proposed", "approved", "failed"}},
    };
    for (const auto& c : cases) {
        const auto card = added(cardtest::mail({cardtest::to("a@b.com")}));
        EXPECT_FALSE(approveAndRun(card)) << c.name;
        queue_.advance(std::chrono::duration<double>(3));
        c.during(*this, card);
        // Three and seven seconds make up the full wait, so an act that was still scheduled would
        // run here.
        queue_.advance(std::chrono::duration<double>(7));
        EXPECT_EQ(lastResult(), c.result) << c.name;
        EXPECT_EQ(stored(card.id), c.result) << c.name;
        // The end of the countdown must not add a second closing line to the log.
        EXPECT_EQ(audit(card.id), c.lines) << c.name;
        EXPECT_TRUE(executor_.countingDown.get().empty()) << c.name;
    }
    EXPECT_TRUE(perform_.calls.empty());
}

// Puts a hand-made delay in place of the queue, which lets the test end the wait with false,
// meaning that it did not run its full time.
TEST_F(ExecutorTest, AWaitCutShortCancelsTheAct) {
    std::function<void(bool)> pending;
    Executor executor(store_, [&](double seconds, std::function<void(bool)> done) {
        EXPECT_EQ(seconds, 10.0);
        // The callback is kept and not called, which leaves the countdown open until the test ends
        // it.
        pending = std::move(done);
        return platform::Cancellable();
    }, [this] { return now(); });
    const auto card = added(cardtest::mail({cardtest::to("a@b.com")}), Origin::chat, Tier::auto_);
    std::optional<CardState> result;
    executor.runAuto(card.id, noConcerns, perform_.function(), [&](CardState s) { result = s; });
    // An automatic card waits as proposed, where an approved one waits as approved.
    EXPECT_EQ(stored(card.id), proposed);
    ASSERT_TRUE(pending);
    pending(false);
    EXPECT_EQ(result, cancelled);
    EXPECT_EQ(audit(card.id), (std::vector<std::string>{"proposed", "cancelled"}));
    EXPECT_TRUE(perform_.calls.empty());
}

TEST_F(ExecutorTest, ASecondRunDuringTheCountdownIsRefused) {
    const auto card = added(cardtest::mail({cardtest::to("a@b.com")}));
    const auto token = store_.approve(card.id, now());
    EXPECT_FALSE(run(card.id, token));
    // The token and the stored state are both still good at this point, so the refusal can only
    // come from the countdown already open for this card.
    EXPECT_EQ(run(card.id, token), failed(refusedText));
    queue_.advance(std::chrono::duration<double>(10));
    // The refusal must leave the first run alone: its countdown goes on, and the act is called
    // once, not twice and not never.
    EXPECT_EQ(perform_.calls.size(), 1u);
    EXPECT_EQ(stored(card.id), (CardState{CardState::Done{"했어요", "r:1"}}));
}

TEST_F(ExecutorTest, ACancelOutsideACountdownOnlyWithdrawsWaitingCards) {
    const auto waiting = added(cardtest::reminder());
    // There is no run to stop here, so the cancel has to reach the proposed card in the store.
    executor_.cancel(waiting.id);
    EXPECT_EQ(stored(waiting.id), cancelled);

    // A cancel that comes while the act runs changes nothing.
    std::function<void(Executor::Performed)> finish;
    const auto running = added(cardtest::reminder());
    const auto token = store_.approve(running.id, now());
    std::optional<CardState> result;
    executor_.run(running.id, token, noConcerns,
                  [&](const AgentAction&, const std::string&, std::function<void(Executor::Performed)> done) {
                      // Keeping the callback holds the act open, so the test can cancel between
                      // its start and its end.
                      finish = std::move(done);
                  },
                  [&](CardState s) { result = s; });
    executor_.cancel(running.id);
    EXPECT_EQ(stored(running.id), (CardState{CardState::Running{}}));
    // The act still ends normally, and its result wins over the earlier cancel.
    finish(PerformResult{"했어요", std::nullopt});
    EXPECT_EQ(result, (CardState{CardState::Done{"했어요", std::nullopt}}));
}

TEST_F(ExecutorTest, AnExecutorGoneBeforeTheCountdownEndsCallsNothing) {
    const auto card = added(cardtest::mail({cardtest::to("a@b.com")}));
    const auto token = store_.approve(card.id, now());
    bool called = false;
    {
        // The inner scope destroys this executor while its wait is still on the queue, which lives
        // on.
        Executor shortLived(store_, Executor::queueDelay(queue_), [this] { return now(); });
        shortLived.run(card.id, token, noConcerns, perform_.function(), [&](CardState) { called = true; });
    }
    // The wait comes due with its executor gone, so neither the act nor the result callback may be
    // called.
    queue_.advance(std::chrono::duration<double>(10));
    EXPECT_FALSE(called);
    EXPECT_TRUE(perform_.calls.empty());
    // With nobody left to finish the run, the card stays as the approval left it.
    EXPECT_EQ(stored(card.id), approved);
}

}  // namespace
}  // namespace kettlemoor
