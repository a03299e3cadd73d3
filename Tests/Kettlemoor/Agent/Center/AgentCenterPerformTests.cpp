/*
 * Performs cards of many kinds through the agent centre and checks the answer, the undo id and the
 * lasting effects on rules, goals and memory. Calendar and reminder acts go to a recorded native
 * layer, while goals, facts, flights, shopping and messages are handled by the centre or its
 * replaceable hands. The id given to perform matters as much as the action, because tier and
 * owner's words are looked up by card id. The last tests cover choose, which completes a stored
 * planning answer with the contact address the owner picked.
 */
#include <gtest/gtest.h>

#include "AgentCenterActsFixture.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::acttest {
namespace {

using nlohmann::json;

AgentAction event() {
    const AgentDate start = cardtest::at(1'750'100'000);
    return {AgentAction::EventAdd{{"치과", start, start + std::chrono::hours(1), std::nullopt, std::nullopt, true}}};
}

// The price watch is the same each time; the interval is the part under test, since it is raised
// to a minimum when the goal is made.
AgentAction goal(std::int64_t everyMinutes) {
    return {AgentAction::GoalCreate{{"에어팟 가격", PriceWatch{"에어팟", 200'000, std::nullopt}, everyMinutes}}};
}

// The same id stands in the policy and in the expected use counts, which are keyed by it.
const std::string rule = "0A1B2C3D-0000-4000-8000-000000000001";

using AgentCenterPerform = AgentCenterActs;

// An act may reach beyond the agent's own calendar when its card has the confirm, prepareOnly or
// blocked tier. Auto and preapproved cards run without a tap and stay inside it, and so does an id
// with no card, so missing information gives the narrower reach.
TEST_F(AgentCenterPerform, NativeActsKeepToTheAgentsOwnCalendarUnlessTheOwnerConfirmed) {
    struct Case {
        const char* name;
        std::optional<Tier> tier;  // none: the card is not in the store
        bool agentOnly;
    };
    const Case cases[] = {
        {"confirm", Tier::confirm, false},         {"prepare only", Tier::prepareOnly, false},
        {"blocked", Tier::blocked, false},         {"auto", Tier::auto_, true},
        {"preapproved", Tier::preapproved, true},  {"missing card", std::nullopt, true},
    };
    for (const auto& c : cases) {
        nativeCalls.clear();
        // A new UUID that was not added stands for the missing card. The action itself is still
        // passed to perform, so the act runs with only its tier unknown.
        const std::string id = c.tier ? add(event(), *c.tier) : platform::newUUID();
        const auto outcome = perform(event(), id);
        EXPECT_EQ(text(outcome), "적었어요") << c.name;
        EXPECT_EQ(undoID(outcome), "e:1") << c.name;
        ASSERT_EQ(nativeCalls.size(), 1u) << c.name;
        EXPECT_EQ(nativeCalls[0].type, AgentActionType::eventAdd) << c.name;
        EXPECT_EQ(nativeCalls[0].agentOnly, c.agentOnly) << c.name;
    }
}

// A use is counted for the attempt and not for success, so a rule cannot be spent without limit on
// acts that keep failing.
TEST_F(AgentCenterPerform, APreapprovedCardSpendsARuleUseWhetherOrNotItsActWorks) {
    const AgentAction reminder = cardtest::reminder();
    center->policy.set({{}, {{rule, AgentActionType::reminderAdd, "agent-reminders", 5, std::nullopt}}});
    nativeAnswer = std::make_exception_ptr(std::runtime_error("미리알림 접근이 꺼져 있어요"));

    // The native layer throws here, yet the count for the rule goes from 0 to 1.
    EXPECT_EQ(text(perform(reminder, add(reminder, Tier::preapproved))), "failed: 미리알림 접근이 꺼져 있어요");
    EXPECT_EQ(center->ruleUses(now()), (AgentPolicy::RuleUses{{rule, 1}}));

    // Three more reminders follow and succeed, but one of them is preapproved, so the count goes
    // from 1 to 2 and not to 4.
    nativeAnswer = PerformResult{"적었어요", std::nullopt};
    perform(reminder, add(reminder, Tier::preapproved));
    perform(reminder, add(reminder, Tier::confirm));
    perform(reminder, platform::newUUID());
    EXPECT_EQ(center->ruleUses(now()), (AgentPolicy::RuleUses{{rule, 2}})) << "only preapproved cards count";
}

TEST_F(AgentCenterPerform, AGoalRunsAtMostHourlyAndKeepsTheOwnersWords) {
    // Pairs of asked and kept minutes: 5 is raised to 60, 60 stays, and 61 stays too, which shows
    // a lower bound and no rounding to full hours.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{5, 60}, {60, 60}, {61, 61}, {180, 180}};
    for (const auto& [asked, kept] : cases) {
        const std::string id = add(goal(asked));
        // The words must be stored under the card's id before perform, which copies them into the
        // new goal.
        center->words[id] = "에어팟 20만원 아래로 내려가면 알려줘";
        EXPECT_EQ(text(perform(goal(asked), id)), "'맡긴 일'에 남겨 뒀어요. 아직은 확인하지 않아서 알림이 오지 않아요");
        const Goal& made = center->goals.goals().back();
        EXPECT_EQ(made.everyMinutes, kept) << asked;
        EXPECT_EQ(made.ownerWords, "에어팟 20만원 아래로 내려가면 알려줘");
        EXPECT_EQ(made.title, "에어팟 가격");
        EXPECT_EQ(made.state, GoalState{GoalState::Active{}});
        // A new goal is due from the moment it is made; it does not wait one interval for its
        // first run.
        EXPECT_EQ(made.nextRun, made.createdAt);
        EXPECT_EQ(made.createdAt, queue.clock().now());
    }
}

TEST_F(AgentCenterPerform, TheEleventhGoalIsRefused) {
    // The goals are identical on purpose: equal goals are not merged, so each one takes a place
    // until the limit is reached.
    for (int i = 0; i < GoalStore::limit; ++i) EXPECT_EQ(text(perform(goal(60), add(goal(60)))), "'맡긴 일'에 남겨 뒀어요. 아직은 확인하지 않아서 알림이 오지 않아요");
    EXPECT_EQ(text(perform(goal(60), add(goal(60)))),
              "failed: 맡긴 일은 10개까지예요. 끝난 일을 지우고 다시 부탁해 주세요.");
    // The refused goal leaves the store as it was, with no older goal pushed out to make room.
    EXPECT_EQ(center->goals.goals().size(), std::size_t(GoalStore::limit));
}

// Undo is itself an act with its own card, and it names the earlier card by id. It works when that
// card is Done, has an undo id and has not been taken back before.
TEST_F(AgentCenterPerform, TheUndoActTakesBackOnlyADoneActWithAnUndoIDAndOnlyOnce) {
    const std::string failedCard = add(event());
    center->pending.set(failedCard, {CardState::Failed{"안 됐어요"}}, now());
    const std::string mailCard = done(cardtest::mail({cardtest::to("a@b.kr")}), std::nullopt);
    const std::string proposed = add(event());
    // Covers a malformed id, an unknown one, a failed card, a done card without an undo id and a
    // card still proposed. They share one answer, and none of them reaches the native undo.
    for (const std::string& target : {std::string("not-a-uuid"), platform::newUUID(), failedCard, mailCard, proposed}) {
        const AgentAction undo{AgentAction::Undo{target}};
        EXPECT_EQ(text(perform(undo, add(undo))), "failed: 되돌릴 일을 찾지 못했어요") << target;
    }
    EXPECT_TRUE(undone.empty());

    const std::string eventCard = done(event(), "e:ABC");
    // The id is lower-cased to show that cards are found whatever the letter case of the UUID.
    std::string lower = eventCard;
    // std::tolower is undefined for negative values, and char may be signed, hence the cast to
    // unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const AgentAction undo{AgentAction::Undo{lower}};
    const auto outcome = perform(undo, add(undo));
    EXPECT_EQ(text(outcome), "되돌렸어요");
    // The undo act offers no undo id of its own, so an undo cannot be undone.
    EXPECT_EQ(undoID(outcome), std::nullopt);
    EXPECT_EQ(undone, std::vector<std::string>{"e:ABC"});
    EXPECT_TRUE(std::holds_alternative<CardState::Done>(center->pending.get(eventCard)->state.value))
        << "the earlier card keeps its state";

    EXPECT_EQ(text(perform(undo, add(undo))), "failed: 되돌릴 일을 찾지 못했어요") << "already taken back";
    EXPECT_EQ(undone.size(), 1u);

    // A second done card is needed because the first has been claimed. The native error then
    // becomes the undo card's failure text.
    const std::string other = done(event(), "e:DEF");
    undoFailure = std::make_exception_ptr(std::runtime_error("일정을 지우지 못했어요"));
    const AgentAction undoOther{AgentAction::Undo{other}};
    EXPECT_EQ(text(perform(undoOther, add(undoOther))), "failed: 일정을 지우지 못했어요");
}

// These acts are answered without the native layer, which the last check confirms for the whole
// test.
TEST_F(AgentCenterPerform, TheCentresOwnActsAnswerWithTheirLines) {
    const AgentAction flight{AgentAction::FlightSearch{{"ICN", "NRT", cardtest::at(1'760'000'000), std::nullopt, 1, std::nullopt}}};
    EXPECT_EQ(text(perform(flight, add(flight))), "아래 버튼으로 바로 찾아볼 수 있어요");

    const AgentAction fact{AgentAction::MemoryAdd{"이름", "김하늘"}};
    EXPECT_EQ(text(perform(fact, add(fact))), "기억했어요. 비서 설정에서 고치거나 지울 수 있어요");
    ASSERT_EQ(center->memory.entries().size(), 1u);
    EXPECT_EQ(center->memory.entries()[0].value, "김하늘");
    // A fact remembered through an act is visible to the AI from the start.
    EXPECT_TRUE(center->memory.entries()[0].showToAI);

    std::string asked;
    // The replaced hand answers at once and records the query, so the test can see that the
    // product text was passed on and that the result came back unchanged as the summary.
    center->hands.shopSummary = [&](const std::string& query, std::function<void(std::string)> done) {
        asked = query;
        done("1. 에어팟 199,000원 (몰)");
    };
    const AgentAction shop{AgentAction::ShopSearch{"에어팟", ShopStore::coupang}};
    const auto found = perform(shop, add(shop));
    EXPECT_EQ(text(found), "1. 에어팟 199,000원 (몰)");
    EXPECT_EQ(undoID(found), std::nullopt);
    EXPECT_EQ(asked, "에어팟");

    std::vector<std::string> texted;
    center->phoneHands.sendMessages = [&](const std::vector<std::string>& addresses, const std::string&) {
        texted = addresses;
        // A default MessageSent counts as sent, which is why the summary below reports success.
        return AgentCenter::MessageSent{};
    };
    const AgentAction message{AgentAction::MessageSend{{cardtest::to("010-1234-5678")}, "7시에 봐요"}};
    EXPECT_EQ(text(perform(message, add(message))), "010-1234-5678에게 보냈어요");
    EXPECT_EQ(texted, std::vector<std::string>{"010-1234-5678"});
    EXPECT_TRUE(nativeCalls.empty());
}

// The function from perform() can outlive the centre. It must notice that the centre is gone and
// still call back with a failure, or the executor would wait for an answer that does not come.
TEST_F(AgentCenterPerform, APerformKeptAfterTheCentreIsGoneFails) {
    const auto kept = center->perform();
    // The card is added first, while the centre and its store still exist.
    const std::string id = add(event());
    center.reset();
    std::optional<Executor::Performed> outcome;
    kept(event(), id, [&](Executor::Performed performed) { outcome = std::move(performed); });
    ASSERT_TRUE(outcome);
    // Checks the prefix alone, so the wording of the reason may change without breaking the test.
    EXPECT_EQ(text(*outcome).rfind("failed: ", 0), 0u);
    EXPECT_TRUE(nativeCalls.empty());
}

// A planning answer for a mail to the named people, said in the owner's words.
AgentCenter::PendingChoice mailChoice(std::vector<std::string> names, std::string words,
                                      std::vector<std::string> addresses) {
    // The recipients carry a name and no address, so choose has to fill in the address. The
    // separate address list is what the owner's index picks from.
    json to = json::array();
    for (const auto& name : names) to.push_back({{"name", name}});
    json answer{{"say", "보낼게요"}, {"action", {{"type", "mail_send"}, {"to", to}, {"subject", "회의"}, {"body", "3시"}}}};
    return {answer, std::move(words), std::move(addresses)};
}

// A bad index or a missing engine leaves pendingChoice in place for another try. A valid pick
// consumes it and produces a proposal card, not a finished act.
TEST_F(AgentCenterPerform, ChoosingAContactWaitsForAValidPickAndAnEngine) {
    std::vector<ChatMessage> answered{ChatMessage::fresh(ChatMessage::Role::user, "unanswered")};
    const auto choose = [&](int index) {
        // The marker message shows whether the callback ran: answered becomes empty only if choose
        // called back with no messages.
        answered = {ChatMessage::fresh(ChatMessage::Role::user, "unanswered")};
        center->choose(index, [&](std::vector<ChatMessage> messages) { answered = std::move(messages); });
    };
    choose(0);
    EXPECT_TRUE(answered.empty()) << "no choice waits";

    center->around.addresses = [](const std::string&) { return std::vector<std::string>{"jy@home.kr", "jy@work.kr"}; };
    center->pendingChoice = mailChoice({"지연"}, "지연씨한테 메일", {"jy@home.kr", "jy@work.kr"});
    // Two addresses are on offer, so 0 and 1 are valid, and 2 and -1 lie just outside on either
    // side.
    for (int bad : {2, -1}) {
        choose(bad);
        EXPECT_TRUE(answered.empty()) << bad;
        EXPECT_TRUE(center->pendingChoice) << "the choice stays for another try";
    }
    ownAI.reset();
    choose(1);
    EXPECT_TRUE(answered.empty());
    EXPECT_TRUE(center->pendingChoice);

    ownAI = AgentAI{};
    choose(1);
    EXPECT_FALSE(center->pendingChoice);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].role, ChatMessage::Role::character);
    EXPECT_EQ(answered[0].text, "이렇게 할게요. 확인해 주세요.");
    ASSERT_TRUE(answered[0].proposal);
    const auto card = center->pending.get(*answered[0].proposal);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->action.recipients(), std::vector<Recipient>({{"지연", "jy@work.kr", Provenance::contact}}));
    EXPECT_TRUE(std::holds_alternative<CardState::Proposed>(card->state.value)) << "it waits for the owner's tap";
    // The card takes the words of the original request kept in the choice, since the pick itself
    // has no words.
    EXPECT_EQ(center->words[card->id], "지연씨한테 메일");
}

TEST_F(AgentCenterPerform, ThePickedAddressGoesOnlyToTheNameItWasOfferedFor) {
    center->around.addresses = [](const std::string& name) {
        if (name == "지연") return std::vector<std::string>{"jy@home.kr", "jy@work.kr"};
        if (name == "민수") return std::vector<std::string>{"minsu@example.com"};
        return std::vector<std::string>{};
    };
    // 민수 comes first in To, but the offered addresses belong to 지연. Pick 0 must therefore go to
    // the second recipient, while 민수 gets the one address the book has for that name.
    center->pendingChoice = mailChoice({"민수", "지연"}, "민수랑 지연씨한테 메일", {"jy@home.kr", "jy@work.kr"});
    std::vector<ChatMessage> answered;
    center->choose(0, [&](std::vector<ChatMessage> messages) { answered = std::move(messages); });
    ASSERT_EQ(answered.size(), 1u);
    ASSERT_TRUE(answered[0].proposal);
    const auto card = center->pending.get(*answered[0].proposal);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->action.recipients(), std::vector<Recipient>({{"민수", "minsu@example.com", Provenance::contact},
                                                                 {"지연", "jy@home.kr", Provenance::contact}}));
}

// The stored answer has no action, so the pick has nothing to complete. The owner gets a notice
// and no card is created.
TEST_F(AgentCenterPerform, AChoiceWhoseAnswerNoLongerGivesAnActAsksAgain) {
    center->pendingChoice = AgentCenter::PendingChoice{json{{"say", "음"}}, "메일", {"a@b.kr"}};
    std::vector<ChatMessage> answered;
    center->choose(0, [&](std::vector<ChatMessage> messages) { answered = std::move(messages); });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].role, ChatMessage::Role::notice);
    EXPECT_EQ(answered[0].text, "다시 부탁해 주세요.");
    EXPECT_FALSE(answered[0].proposal);
    EXPECT_TRUE(center->pending.actions().empty());
}

}  // namespace
}  // namespace kettlemoor::acttest
