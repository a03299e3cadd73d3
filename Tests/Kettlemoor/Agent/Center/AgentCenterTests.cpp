/*
 * Checks how a centre reads and saves its settings, counts rule uses and daily acts, and decides
 * which requests go to the agent. The tests run over an in-memory store and a temporary folder, so
 * a second centre built from the same fixture behaves like a restart. Switches and policy travel
 * through the store, while the daily counts come from the pending cards and the audit log on disk.
 * The counting calls take the time as an argument, which makes day changes and expiries exact
 * without waiting.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

using platform::SettingsValue;
namespace fs = std::filesystem;

struct AgentCenterFixture : testing::Test {
    testsupport::TempFolder folder;
    std::shared_ptr<platform::SettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    bool ownAI = true;
    platform::ManualQueue queue;

    // The closure reads ownAI when it is called, so a test can flip the flag after a centre is
    // built. Store, folder and queue are shared by the centres one test makes.
    std::unique_ptr<AgentCenter> center() {
        return std::make_unique<AgentCenter>(store, folder.path() / "Agent", [this] { return ownAI; },
                                             Executor::queueDelay(queue));
    }
};

// ownAI is true here, so active() is false because of the two switches alone.
TEST_F(AgentCenterFixture, AFreshStoreGivesTheSwitchesOffBrowsingOnAndTheEmptyPolicy) {
    const auto fresh = center();
    EXPECT_FALSE(fresh->enabled.get());
    EXPECT_FALSE(fresh->consented.get());
    EXPECT_TRUE(fresh->browserOn.get());
    EXPECT_EQ(fresh->policy.get(), AgentPolicy::Settings{});
    EXPECT_FALSE(fresh->active());
}

TEST_F(AgentCenterFixture, ReadsItsSettingsAsTheyWereStored) {
    store->set("assistant.agent.enabled", true);
    // Consent stored as the text "yes" still counts, since active() turns true with it below. The
    // browser switch is stricter and ignores the text "false".
    store->set("assistant.agent.consent", std::string("yes"));
    store->set("assistant.agent.browser", std::string("false"));
    EXPECT_TRUE(center()->active());
    EXPECT_TRUE(center()->browserOn.get()) << "only a stored Boolean turns browsing off";
    // Both switches are still on in the store, so the centre is inactive here because of ownAI
    // alone.
    ownAI = false;
    EXPECT_FALSE(center()->active()) << "no own AI, whatever the switches say";
    store->set("assistant.agent.browser", false);
    EXPECT_FALSE(center()->browserOn.get());
}

TEST_F(AgentCenterFixture, KeepsThePolicyAndLeavesAnUnreadableOneStoredUntilTheNextChange) {
    const std::string broken = R"({"tiers":["mail_send"],"rules":[]})";
    // The bytes are valid JSON, but tiers is a list instead of a mapping from action type to tier.
    // Loading falls back to the empty policy and must leave the stored bytes as they were, so
    // merely opening the centre loses nothing.
    store->set("assistant.agent.policy", SettingsValue::Data(broken.begin(), broken.end()));
    auto first = center();
    EXPECT_EQ(first->policy.get(), AgentPolicy::Settings{});
    EXPECT_EQ(store->data("assistant.agent.policy"), SettingsValue::Data(broken.begin(), broken.end()));

    // An explicit change does replace the stored bytes. The second centre is built afresh, so
    // finding blocked there shows that the value went through the store.
    first->policy.set({{{AgentActionType::mailSend, Tier::blocked}}, {}});
    first->enabled.set(true);
    const auto second = center();
    EXPECT_EQ(second->policy.get().tiers.at(AgentActionType::mailSend), Tier::blocked);
    EXPECT_TRUE(second->enabled.get());
}

AgentAction reminder() {
    return {AgentAction::ReminderAdd{{"우유 사기", std::nullopt, std::nullopt, true}}};
}
AgentAction mail() {
    return {AgentAction::MailSend{{std::nullopt, {{std::nullopt, "friend@example.com", Provenance::ownerWords}}, {}, "s",
                                   "b"}}};
}
// perDay is the number of uses the rule allows in one day. Without an expiry it stays open.
ToolRule reminderRule(std::string id, std::int64_t perDay, std::optional<AgentDate> expires = std::nullopt) {
    return {std::move(id), AgentActionType::reminderAdd, "agent-reminders", perDay, expires};
}

const std::string firstRule = "0A1B2C3D-0000-4000-8000-000000000001";
const std::string secondRule = "0A1B2C3D-0000-4000-8000-000000000002";
// 1,750,000,000 seconds after the epoch is 2025-06-15 15:06:40 UTC, 40 seconds after the time in
// today's log lines below, so those lines fall on the same day.
const AgentDate noon = AgentDate(std::chrono::seconds(1'750'000'000));

TEST_F(AgentCenterFixture, CountsTodaysUseOfTheFirstRuleWithUsesLeft) {
    const auto agent = center();
    agent->policy.set({{}, {reminderRule(firstRule, 2), reminderRule(secondRule, 5)}});
    // Rules are tried in their order. The first allows 2 uses, so the first two calls go to it and
    // the third spills over to the second rule, giving 2 and 1.
    for (int i = 0; i < 3; ++i) agent->countRule(reminder(), noon);
    EXPECT_EQ(agent->ruleUses(noon), (AgentPolicy::RuleUses{{firstRule, 2}, {secondRule, 1}}));

    const auto tomorrow = noon + std::chrono::hours(24);
    EXPECT_TRUE(agent->ruleUses(tomorrow).empty()) << "yesterday's uses read as none";
    // The first use of a new day starts again at 1 instead of going on from yesterday's 2.
    agent->countRule(reminder(), tomorrow);
    EXPECT_EQ(agent->ruleUses(tomorrow), (AgentPolicy::RuleUses{{firstRule, 1}}));

    agent->countRule(mail(), tomorrow);
    // Marking a reminder done is another action type than adding one, so a rule for adding must
    // not be charged for it.
    agent->countRule({AgentAction::ReminderDone{"r:1", "우유"}}, tomorrow);
    EXPECT_EQ(agent->ruleUses(tomorrow), (AgentPolicy::RuleUses{{firstRule, 1}})) << "no rule covers those acts";
}

TEST_F(AgentCenterFixture, NeverCountsARuleOfNoneADayOrOneThatExpiresNow) {
    const auto agent = center();
    // A limit of 0 has no use left from the start, and an expiry equal to the current moment is
    // already past. One second more, as in the next policy, is enough for the rule to count.
    agent->policy.set({{}, {reminderRule(firstRule, 0), reminderRule(secondRule, 3, noon)}});
    agent->countRule(reminder(), noon);
    EXPECT_TRUE(agent->ruleUses(noon).empty());
    agent->policy.set({{}, {reminderRule(secondRule, 3, noon + std::chrono::seconds(1))}});
    agent->countRule(reminder(), noon);
    EXPECT_EQ(agent->ruleUses(noon), (AgentPolicy::RuleUses{{secondRule, 1}}));
}

TEST_F(AgentCenterFixture, CountsCardsInFlightTodaysDoneActsAndGoalsNotDone) {
    const auto agent = center();
    FrozenAction card;
    card.id = "0A1B2C3D-0000-4000-8000-0000000000AA";
    card.action = mail();
    card.createdAt = noon;
    card.expiresAt = noon + std::chrono::minutes(30);
    // The hash is taken from the action, so the action must be filled in first.
    card.sha256 = FrozenAction::hash(card.action);
    agent->pending.add(card, noon);
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{0, 0, 0})) << "a proposed card is not in flight";
    agent->pending.set(card.id, {CardState::Running{}}, noon);
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{1, 0, 0}));
    // Naming the card leaves it out of the count, so a card is not held against itself.
    EXPECT_EQ(agent->counts(noon, card.id), (AgentGuard::Counts{0, 0, 0}));
    // Finishing the card takes it out of flight and adds an audit line. The total must stay 1,
    // because counting both sources would give 2.
    agent->pending.set(card.id, {CardState::Done{"보냈어요", std::nullopt}}, noon);
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{1, 0, 0})) << "now through its audit line";
    EXPECT_EQ(agent->counts(noon + std::chrono::hours(24), std::nullopt), (AgentGuard::Counts{0, 0, 0}));

    // Append mode keeps the mail's own audit line. The temporary stream closes at the end of the
    // statement, so the text is on disk before counts reads it. The event without "n" adds one
    // write, and the blank line at the end adds nothing.
    std::ofstream(agent->pending.audit().url(), std::ios::app)
        << R"({"state":"done","time":"2025-06-15T15:06:00Z","type":"event_add","n":1})" << "\n"
        << R"({"state":"done","time":"2025-06-15T15:06:00Z","type":"event_add"})" << "\n\n";
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{1, 1, 0})) << "a line with a number is skipped";
}

TEST_F(AgentCenterFixture, TodaysCapsCountTheRotatedLogAndUnknownSendsAndAssumeTheWorstWhenUnsure) {
    const auto agent = center();
    const auto log = agent->pending.audit().url();
    auto rotated = log;
    rotated += ".1";
    fs::create_directories(log.parent_path());
    const auto line = [](const char* state, const char* time, const char* type) {
        return std::string(R"({"state":")") + state + R"(","time":")" + time + R"(","type":")" + type + "\"}\n";
    };
    const char* today = "2025-06-15T15:06:00Z";
    const char* yesterday = "2025-06-14T15:06:00Z";
    // The file begins with yesterday, so it reaches back past the start of today and today's
    // record is complete. Yesterday's line and the failed one add nothing, which leaves one send
    // from here.
    std::ofstream(rotated) << line("done", yesterday, "mail_send") << line("done", today, "mail_send")
                           << line("failed", today, "mail_send");
    // A send with an unknown outcome may have gone out, so it counts like a done one: 1 + 1 makes
    // 2 sends, and the reminder is the one write.
    std::ofstream(log) << line("unknown", today, "message_send") << line("done", today, "reminder_add");
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{2, 1, 0}))
        << "the rotated file's send and the send whose outcome is unknown";

    // Opening without append empties the file first. It now starts with a line of today, so
    // earlier acts of today may have been dropped, and both counts jump to their caps.
    std::ofstream(rotated) << line("done", today, "mail_send");
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{AgentGuard::mostSends, AgentGuard::mostWrites, 0}))
        << "the older file begins today: what came before it is gone";

    // A directory in the file's place makes reading fail, which must not be taken for an empty
    // log.
    fs::remove(rotated);
    fs::create_directory(rotated);
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{AgentGuard::mostSends, AgentGuard::mostWrites, 0}))
        << "an unreadable log";
    // A missing rotated file is no failure. The current log alone gives one unknown send and one
    // reminder.
    fs::remove(rotated);
    EXPECT_EQ(agent->counts(noon, std::nullopt), (AgentGuard::Counts{1, 1, 0}));
}

struct Routed {
    const char* text;
    AssistantIntent intent;
    bool agent;
};

TEST(AgentCenterWantsAgent, SendsOnlyTasksToTheAgent) {
    for (const auto& row : {
             // Several rows differ in one detail. Flight tickets match with or without a space
             // inside the word, and a price question stays in the chat while a price to watch for
             // goes to the agent. The intent matters too: the inbox and schedule rows name the
             // same shop as the first row and still stay out.
             Routed{"쿠팡에서 물티슈 찾아줘", AssistantIntent::general, true},
             Routed{"비행기 표 알아봐", AssistantIntent::general, true},
             Routed{"비행기표 알아봐", AssistantIntent::general, true},
             Routed{"항공 권 찾아줘", AssistantIntent::general, true},
             Routed{"내 생일 기억해", AssistantIntent::calc, true},
             Routed{"에어팟 5만원 아래로 떨어지면 알려줘", AssistantIntent::general, true},
             Routed{"에어팟 가격 알려줘", AssistantIntent::general, false},
             Routed{"WATCH THE PRICE 알려줘 이하로", AssistantIntent::realtime, true},
             Routed{"엄마한테 문자 보내", AssistantIntent::realtime, true},
             Routed{"엄마에게 전해 줘", AssistantIntent::realtime, false},
             Routed{"쿠팡 장바구니 열어", AssistantIntent::inbox, false},
             Routed{"쿠팡 최저가", AssistantIntent::schedule, false},
             Routed{"안녕", AssistantIntent::general, false},
             Routed{"내일 3시에 회의 일정 잡아줘", AssistantIntent::action, true},
             Routed{"다운로드 폴더 정리해줘", AssistantIntent::action, false},
         }) {
        EXPECT_EQ(AgentCenter::wantsAgent(row.text, row.intent), row.agent) << row.text;
    }
}

}  // namespace
}  // namespace kettlemoor
