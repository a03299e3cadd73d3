/*
 * Drives the agent settings panel through its switch, consent text, rule rows and browser switch,
 * and compares what it shows with what reaches the settings store. Consent comes first: until it
 * is given, the switch stays off and nothing is stored. Once the agent is on, a row for each kind
 * of action shows its tier, and a choice made there is saved as part of one policy. The tests of
 * the rule lists need no panel and call the section's functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AgentPanelFixture.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentRulesSection.hpp"

namespace kettlemoor {
namespace {

using agentpanel::AgentPanel;

// Labels are matched whole, so these must equal the panel's texts to the letter.
constexpr std::string_view agentSwitch = "비서가 행동하기";
constexpr std::string_view consentTitle = "켜기 전에 확인해 주세요";
constexpr std::string_view rulesTitle = "행동 규칙";

TEST_F(AgentPanel, TurningTheAgentOnBeforeConsentOnlyAsksForIt) {
    EXPECT_EQ(value(agentSwitch), "0");
    EXPECT_FALSE(shows(consentTitle));
    EXPECT_FALSE(shows(rulesTitle));

    // The second press checks that asking again neither hides the consent text nor turns the agent
    // on.
    for (int flip = 0; flip < 2; ++flip) {
        ASSERT_TRUE(press(agentSwitch));
        EXPECT_TRUE(shows(consentTitle)) << "flip " << flip;
        EXPECT_EQ(value(agentSwitch), "0") << "the switch stays off until the user agrees";
        EXPECT_TRUE(store->keys().empty()) << "nothing is stored by asking";
    }
}

TEST_F(AgentPanel, AgreeingStoresTheConsentAndTurnsTheAgentOn) {
    press(agentSwitch);
    ASSERT_TRUE(press("동의하고 켜기"));
    // The keys are written out here, so renaming one, which would lose choices already saved,
    // fails the test.
    EXPECT_EQ(store->boolean("assistant.agent.consent"), true);
    EXPECT_EQ(store->boolean("assistant.agent.enabled"), true);
    EXPECT_EQ(value(agentSwitch), "1");
    EXPECT_FALSE(shows(consentTitle));
    EXPECT_TRUE(shows(rulesTitle));
    for (const auto title : {"맡긴 일", "기억한 것", "가격 확인 (선택)", "행동 기록"}) EXPECT_TRUE(shows(title)) << title;
}

TEST_F(AgentPanel, CancellingTheConsentStoresNothing) {
    press(agentSwitch);
    ASSERT_TRUE(press("취소"));
    // Looks at all keys, not just the consent, so a stored "no" would fail as well.
    EXPECT_TRUE(store->keys().empty());
    EXPECT_FALSE(shows(consentTitle));
    EXPECT_EQ(value(agentSwitch), "0");
    EXPECT_FALSE(shows(rulesTitle));
}

TEST_F(AgentPanel, AfterConsentTheSwitchTurnsTheAgentOnAndOffDirectly) {
    // Sets the consent alone and leaves the agent off, as it is after a user has agreed once and
    // later turned it off.
    agent.consented.set(true);
    ASSERT_TRUE(press(agentSwitch));
    EXPECT_FALSE(shows(consentTitle));
    EXPECT_EQ(store->boolean("assistant.agent.enabled"), true);

    ASSERT_TRUE(press(agentSwitch));
    EXPECT_EQ(store->boolean("assistant.agent.enabled"), false);
    EXPECT_EQ(store->boolean("assistant.agent.consent"), true) << "turning off keeps the consent";
    // The rules go away with the agent, though the consent remains.
    EXPECT_FALSE(shows(rulesTitle));
}

TEST_F(AgentPanel, TheConnectNoteAndTheFirstConsentPointFollowTheOwnAIChoice) {
    const std::string connect = "먼저 위의 'AI 엔진'에서 Claude, ChatGPT 또는 Gemini를 연결해 주세요. 계획은 연결한 AI가 세워요.";
    struct Case {
        std::optional<BYOProvider> provider;
        std::string named;
    };
    const Case cases[] = {{std::nullopt, "내 AI"}, {BYOProvider::chatgpt, "ChatGPT"}, {BYOProvider::claude, "Claude"},
                          {BYOProvider::gemini, "Gemini"}};
    for (const auto& c : cases) {
        // The same panel is used for all cases, so the note has to follow the provider as it
        // changes.
        byo.provider.set(c.provider);
        const auto points = AgentSettingsPanel::consentBullets(c.provider);
        // Stops the test before points[0] is read from a list that could be empty.
        ASSERT_EQ(points.size(), 7U);
        EXPECT_EQ(points[0], "부탁한 말과 오늘 날짜는 연결한 AI(" + c.named + ")로 보내져요.");
        // The note shows exactly when no provider is chosen; in that case the consent text names
        // "내 AI" instead.
        EXPECT_EQ(shows(connect), !c.provider.has_value()) << c.named;
    }

    // The loop ended on Gemini, so the provider is cleared to show that consent can be given
    // without one.
    byo.provider.set(std::nullopt);
    press(agentSwitch);
    EXPECT_TRUE(shows(consentTitle)) << "no provider changes nothing but the note";
    press("동의하고 켜기");
    EXPECT_TRUE(shows(rulesTitle));
}

TEST(AgentRules, RowsAreThePlannersKindsWithoutUndo) {
    const std::vector<AgentActionType> expected{
        AgentActionType::eventAdd,       AgentActionType::reminderAdd,  AgentActionType::reminderDone,
        AgentActionType::mailSend,       AgentActionType::mailReply,    AgentActionType::messagePrepare,
        AgentActionType::kakaoPrepare,   AgentActionType::shopSearch,   AgentActionType::flightSearch,
        AgentActionType::goalCreate,     AgentActionType::memoryAdd,    AgentActionType::messageSend,
    };
    // Compared as a list, so the order of the rows on the panel is fixed too. Undo has tiers of
    // its own but must not appear here.
    EXPECT_EQ(AgentRulesSection::kinds(), expected);
}

TEST(AgentRules, EachKindOffersItsOwnTiers) {
    using T = Tier;
    struct Case {
        AgentActionType type;
        std::vector<Tier> tiers;
    };
    // The kinds fall into three groups. Those that may run at once offer all three tiers, those
    // that are just prepared can only be blocked, and the rest can be confirmed or blocked but not
    // set to run at once.
    const Case cases[] = {
        {AgentActionType::shopSearch, {T::auto_, T::confirm, T::blocked}},
        {AgentActionType::memoryAdd, {T::auto_, T::confirm, T::blocked}},
        {AgentActionType::undo, {T::auto_, T::confirm, T::blocked}},
        {AgentActionType::messagePrepare, {T::blocked}},
        {AgentActionType::kakaoPrepare, {T::blocked}},
        {AgentActionType::flightSearch, {T::blocked}},
        {AgentActionType::eventAdd, {T::confirm, T::blocked}},
        {AgentActionType::mailSend, {T::confirm, T::blocked}},
        {AgentActionType::goalCreate, {T::confirm, T::blocked}},
        {AgentActionType::messageSend, {T::confirm, T::blocked}},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentRulesSection::choices(c.type), c.tiers) << rawValue(c.type);
}

TEST_F(AgentPanel, WithNothingStoredEachRowShowsItsDefaultTier) {
    turnOn();
    struct Case {
        AgentActionType type;
        std::string shown;
        bool fixed;
    };
    // A fixed row shows its tier as plain text; the others show it as the value of a list.
    const Case cases[] = {
        {AgentActionType::eventAdd, "매번 확인", false},        {AgentActionType::reminderAdd, "매번 확인", false},
        {AgentActionType::reminderDone, "매번 확인", false},    {AgentActionType::mailSend, "매번 확인", false},
        {AgentActionType::mailReply, "매번 확인", false},       {AgentActionType::messagePrepare, "준비만, 실행은 내가", true},
        {AgentActionType::kakaoPrepare, "준비만, 실행은 내가", true}, {AgentActionType::shopSearch, "바로 하기", false},
        {AgentActionType::flightSearch, "준비만, 실행은 내가", true}, {AgentActionType::goalCreate, "매번 확인", false},
        {AgentActionType::memoryAdd, "바로 하기", false},       {AgentActionType::messageSend, "매번 확인", false},
    };
    // Taken once for counting; nothing in the loop changes the panel, so it stays valid.
    const auto all = labels();
    for (const auto& c : cases) {
        const std::string title = AgentCardView::title(c.type);
        EXPECT_TRUE(shows(title)) << title;
        if (c.fixed) {
            EXPECT_FALSE(control(title).has_value()) << title << " offers no choice";
            // The fixed rows are messagePrepare, kakaoPrepare and flightSearch. Their shared text
            // cannot be tied to one title, so it is counted over the whole panel.
            EXPECT_EQ(std::count(all.begin(), all.end(), c.shown), 3) << "the three fixed rows";
        } else {
            EXPECT_EQ(value(title), c.shown) << title;
        }
    }
    EXPECT_FALSE(shows(AgentCardView::title(AgentActionType::undo)));
    EXPECT_FALSE(shows(AgentCardView::title(AgentActionType::webStep)));
    // The menus offer the tiers that choices() gives for the kind: two for mail, three for the
    // product search.
    EXPECT_EQ(menuTitles("메일 보내기"), (std::vector<std::string>{"매번 확인", "하지 않기"}));
    EXPECT_EQ(menuTitles("상품 찾기"), (std::vector<std::string>{"바로 하기", "매번 확인", "하지 않기"}));
}

TEST_F(AgentPanel, ChoosingATierStoresTheWholePolicyWithOnlyThatKindChanged) {
    turnOn();
    ToolRule rule;
    rule.id = "0F5E2C1A-9B7D-4E3F-8A6B-1C2D3E4F5A6B";
    rule.type = AgentActionType::mailSend;
    rule.target = "self";
    rule.perDay = 3;
    // Starts with a tier for another kind and a rule for mail itself, the two things that a
    // careless write of the mail tier would lose.
    agent.policy.set({{{AgentActionType::shopSearch, Tier::confirm}}, {rule}});

    ASSERT_TRUE(choose("메일 보내기", "하지 않기"));
    const auto data = store->data("assistant.agent.policy");
    ASSERT_TRUE(data.has_value());
    // Reads the policy back from the stored bytes, so the check covers the saved form and not just
    // the value in memory.
    const auto stored = AgentPolicy::Settings::fromJSON(nlohmann::json::parse(data->begin(), data->end()));
    const std::map<AgentActionType, Tier> tiers{{AgentActionType::shopSearch, Tier::confirm},
                                                {AgentActionType::mailSend, Tier::blocked}};
    // The map must hold these two kinds and no more: saving does not fill in the defaults of kinds
    // the user left alone.
    EXPECT_EQ(stored.tiers, tiers);
    EXPECT_EQ(stored.rules, agent.policy.get().rules);
    // The comparison above would also hold if both lists had lost the rule, so the count is
    // checked as well.
    ASSERT_EQ(stored.rules.size(), 1U);
    EXPECT_EQ(value("메일 보내기"), "하지 않기");
    EXPECT_EQ(value("상품 찾기"), "매번 확인");
}

TEST_F(AgentPanel, AStoredTierTheListDoesNotOfferIsShownAsItReads) {
    turnOn();
    // The list for mail has no entry for auto, yet a stored policy can hold it. The row must show
    // how that tier reads and still let the user pick an offered one.
    agent.policy.set({{{AgentActionType::mailSend, Tier::auto_}}, {}});
    EXPECT_EQ(value("메일 보내기"), "규칙에 맞으면 바로") << "a stored auto reads as preapproved for mail";
    ASSERT_TRUE(choose("메일 보내기", "매번 확인"));
    EXPECT_EQ(agent.policy.get().tiers.at(AgentActionType::mailSend), Tier::confirm);
}

TEST_F(AgentPanel, TheBrowserSwitchIsOnWhileNothingIsStoredAndStoresEachFlip) {
    turnOn();
    // Nothing is stored for the browser at this point, so a missing value counts as on, unlike the
    // agent's own switch.
    EXPECT_EQ(value("에이전트 브라우저"), "1");
    ASSERT_TRUE(press("에이전트 브라우저"));
    EXPECT_EQ(store->boolean("assistant.agent.browser"), false);
    EXPECT_EQ(value("에이전트 브라우저"), "0");
}

}  // namespace
}  // namespace kettlemoor
