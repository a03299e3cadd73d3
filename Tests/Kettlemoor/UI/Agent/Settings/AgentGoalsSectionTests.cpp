/*
 * Covers the goals part of the agent panel, from the wording of a goal's lines to the files its
 * buttons change. The wording tests call the section's functions directly with hand-built goals.
 * The panel tests add goals to the agent's store, press buttons by their labels and then look at
 * the screen and the disk. The agent has to be turned on first, because the sections are hidden
 * until then.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "AgentPanelFixture.hpp"
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentGoalsSection.hpp"

namespace kettlemoor {
namespace {

using agentpanel::AgentPanel;

// Turns the seconds that goals use for times into the clock's own type, cutting off what is finer
// than its tick.
AgentDate at(double seconds) {
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds)));
}

// Builds a goal that varies in id, title, state and next check, with the same price watch in each,
// so a test names just what it is about.
Goal goal(std::string id, std::string title, GoalState state, double nextRun = 1'760'000'000) {
    Goal made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.kind = PriceWatch{"운동화", 30000, std::nullopt};
    made.state = std::move(state);
    made.createdAt = 1'750'000'000;
    made.nextRun = nextRun;
    return made;
}

// The id also names the goal's file in the store's folder, as the delete test relies on.
const std::string idA = "11111111-2222-4333-8444-555555555555";
const std::string idB = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE";

TEST(AgentGoalLines, APriceWatchNamesItsTargetElseItsDropElseANewLow) {
    struct Case {
        GoalKind kind;
        std::string line;
    };
    // The target price wins over the percentage: with both 1200000 and 10 set, the line gives the
    // price and leaves out the drop. With neither set it falls back to a new low.
    const Case cases[] = {
        {PriceWatch{"운동화", 30000, std::nullopt}, "운동화 · 30,000원 이하"},
        {PriceWatch{"운동화", std::nullopt, 10}, "운동화 · 10% 하락"},
        {PriceWatch{"운동화", std::nullopt, std::nullopt}, "운동화 · 새 최저가"},
        {PriceWatch{"운동화", 1200000, 10}, "운동화 · 1,200,000원 이하"},
        {AgentGoal{"매일 아침 항공권 확인"}, "매일 아침 항공권 확인"},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentGoalsSection::kind(c.kind), c.line);
}

TEST(AgentGoalLines, TheStateLineSaysWhereTheGoalStands) {
    const double next = 1'760'000'000, until = 1'760'100'000;
    struct Case {
        GoalState state;
        std::string line;
    };
    // A pause shows its reason, and its end in brackets when it has one. The expected end goes
    // through the same formatter as the card texts, so it holds in whatever time zone the test
    // runs.
    const Case cases[] = {
        {{GoalState::Waiting{"card"}}, "확인 기다리는 카드가 있어요"},
        {{GoalState::Paused{"하루 한도", std::nullopt}}, "멈춤: 하루 한도"},
        {{GoalState::Paused{"하루 한도", until}}, "멈춤: 하루 한도 (" + ActionCopy::when(at(until)) + "까지)"},
        // Nothing runs goals yet, so no next check is promised.
        {{GoalState::Active{}}, "남겨 둠 · 아직 확인하지 않아요"},
        {{GoalState::Done{}}, "끝났어요"},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentGoalsSection::state(goal(idA, "t", c.state, next)), c.line) << c.line;
}

TEST_F(AgentPanel, WithoutGoalsOrFactsTheirHintsShow) {
    turnOn();
    EXPECT_TRUE(shows("\"3만 원 아래로 내려가면 알려줘\"처럼 부탁하면 여기에 남겨 둬요. 아직은 확인하지 않아서 알림이 오지 않아요."));
    EXPECT_TRUE(shows("\"내 배송지는 회사로 기억해\"처럼 말하면 기억해요. AI에 보여 줄지 고를 수 있어요."));
    // Goals and facts share this button label, so its absence shows that neither list has a row.
    EXPECT_FALSE(control("지우기").has_value());
}

TEST_F(AgentPanel, PausingAndResumingAGoalKeepsItsNextCheck) {
    turnOn();
    const double next = 1'760'000'000;
    ASSERT_TRUE(agent.goals.add(goal(idA, "운동화 지켜보기", {GoalState::Active{}}, next)));
    EXPECT_TRUE(shows("운동화 지켜보기"));
    // An active goal offers the pause button, a paused one the resume button, and the two are not
    // shown together.
    EXPECT_FALSE(control("다시").has_value());

    ASSERT_TRUE(press("멈춤"));
    EXPECT_TRUE(shows("멈춤: 직접 멈춤"));
    EXPECT_FALSE(control("멈춤").has_value());
    // A second store opened on the same folder can know just what is on disk, so this proves the
    // pause was saved and not merely shown.
    EXPECT_EQ(GoalStore(agent.goals.root()).goal(idA)->state, (GoalState{GoalState::Paused{"직접 멈춤", std::nullopt}}))
        << "written at once";

    ASSERT_TRUE(press("다시"));
    EXPECT_TRUE(shows("남겨 둠 · 아직 확인하지 않아요"));
    const auto stored = GoalStore(agent.goals.root()).goal(idA);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->state, GoalState{GoalState::Active{}});
    // Resuming restores the active state without moving the next check, which still has the value
    // given when the goal was added.
    EXPECT_EQ(stored->nextRun, next);
}

TEST_F(AgentPanel, AWaitingOrDoneGoalOffersOnlyDelete) {
    turnOn();
    ASSERT_TRUE(agent.goals.add(goal(idA, "기다리는 일", {GoalState::Waiting{"card"}})));
    ASSERT_TRUE(agent.goals.add(goal(idB, "끝난 일", {GoalState::Done{}})));
    EXPECT_FALSE(control("멈춤").has_value());
    EXPECT_FALSE(control("다시").has_value());
    // Index 1 asks for the second match, so this needs a delete button on both goals.
    ASSERT_TRUE(control("지우기", 1).has_value());

    const auto file = agent.goals.root() / (idA + ".json");
    // Checked before the press, so that the missing file afterwards means it was removed.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Without an index the first match is pressed, here the row of the goal added first.
    ASSERT_TRUE(press("지우기"));
    EXPECT_FALSE(shows("기다리는 일"));
    EXPECT_TRUE(shows("끝난 일"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(AgentGoalResume, AGoalThatIsGoneChangesNothing) {
    testsupport::TempFolder folder;
    GoalStore goals(folder.path() / "goals");
    ASSERT_TRUE(goals.add(goal(idA, "멈춘 일", {GoalState::Paused{"직접 멈춤", std::nullopt}})));
    // The store holds idA alone, so resuming idB finds nothing; it must neither create a goal nor
    // wake the paused one.
    AgentGoalsSection::resume(goals, idB);
    EXPECT_EQ(goals.goals().size(), 1U);
    EXPECT_EQ(goals.goal(idA)->state, (GoalState{GoalState::Paused{"직접 멈춤", std::nullopt}}));
}

}  // namespace
}  // namespace kettlemoor
