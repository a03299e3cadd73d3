/*
 * Drives SocialQARunner through short scripts and checks the PASS, FAIL and DONE lines it prints.
 * A step has a name, a wait in seconds, an optional action and a check that answers true, false or
 * nothing yet, and the runner brings one step to its decision before it starts the next. Time
 * comes from a ManualQueue that the tests move by hand, either tick by tick through tickFor or by
 * letting the runner's own timer fire.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "Kettlemoor/App/SocialQA/SocialQARunner.hpp"
#include "Platform/ManualQueue.hpp"
#include "SocialQALinesFixture.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// As members, the queue and the captured lines outlive a runner that is created in a test body.
struct SocialQARunnerTest : ::testing::Test {
    platform::ManualQueue queue;
    CapturedQALines printed;

    // Ticks the runner by hand, `step` apart (a step exact in binary keeps the elapsed times
    // exact; the timer's own 0.2 s is not).
    void tickFor(SocialQARunner& runner, int ticks, std::chrono::duration<double> step = 500ms) {
        // Ticking before advancing puts the first tick at the present moment and leaves the queue
        // one step past the last tick, so a second call carries on without a repeated or skipped
        // time.
        for (int i = 0; i < ticks; ++i) {
            runner.tick();
            queue.advance(step);
        }
    }
};

}  // namespace

TEST_F(SocialQARunnerTest, EmptyScriptPrintsDoneOnTheFirstTick) {
    SocialQARunner runner({}, queue);
    runner.tick();
    EXPECT_TRUE(runner.done());
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"DONE PASS"}));
}

TEST_F(SocialQARunnerTest, StepThatPassesAtOnceIsDecidedInTheTickThatStartedIt) {
    int runs = 0;
    int polls = 0;
    SocialQARunner runner({{.name = "채팅 받기",
                            .wait = 20,
                            .run = [&] { ++runs; },
                            .check = [&] {
                                ++polls;
                                return std::optional<bool>(true);
                            }}},
                          queue);
    runner.tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"PASS 채팅 받기 (0.0 s)"}));
    // The DONE line takes a tick of its own after the one that decided the last step.
    runner.tick();
    EXPECT_EQ(printed.lines.back(), "DONE PASS");
}

TEST_F(SocialQARunnerTest, UndecidedStepFailsOnlyOnceMoreThanItsWaitHasPassed) {
    int runs = 0;
    int polls = 0;
    SocialQARunner runner({{.name = "무전기 듣기",
                            .wait = 1,
                            .run = [&] { ++runs; },
                            .check =
                                [&] {
                                    ++polls;
                                    return std::optional<bool>();
                                }},
                           {.name = "다음", .wait = 5, .check = [] { return std::optional<bool>(true); }}},
                          queue);
    tickFor(runner, 3);  // polls at 0, 0.5 and exactly 1 s: still within the wait
    EXPECT_TRUE(printed.lines.empty());
    EXPECT_EQ(polls, 3);
    tickFor(runner, 1);  // 1.5 s
    EXPECT_EQ(runs, 1) << "a step's action runs exactly once";
    ASSERT_EQ(printed.lines.size(), 1U);
    EXPECT_EQ(printed.lines[0], "FAIL 무전기 듣기 (1.5 s)");
    // One tick passes the second step and one prints DONE. A step's time runs from its own start,
    // so it shows 0.0 s although the queue already stands at 2 s.
    tickFor(runner, 2);
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"FAIL 무전기 듣기 (1.5 s)", "PASS 다음 (0.0 s)", "DONE FAIL 1"}));
    EXPECT_EQ(runner.failed(), 1U);
}

TEST_F(SocialQARunnerTest, FalseFailsAtOnceAndTheNextStepStillRuns) {
    int later = 0;
    // False is a decision, unlike an empty result, so the wait of 5 s is not used. Three ticks
    // cover the failure, the pass and the DONE line.
    SocialQARunner runner({{.name = "상태 보내기 (회의)", .wait = 5, .check = [] { return std::optional<bool>(false); }},
                           {.name = "끝", .wait = 5, .run = [&] { ++later; }, .check = [] {
                                return std::optional<bool>(true);
                            }}},
                          queue);
    tickFor(runner, 3);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(printed.lines,
              (std::vector<std::string>{"FAIL 상태 보내기 (회의) (0.0 s)", "PASS 끝 (0.0 s)", "DONE FAIL 1"}));
}

TEST_F(SocialQARunnerTest, TimerRunsTheScriptAndStopsAfterItsDoneLine) {
    int polls = 0;
    SocialQARunner::run({{.name = "페어링 (host)",
                          .wait = 150,
                          .check =
                              [&] {
                                  ++polls;
                                  return polls == 3 ? std::optional<bool>(true) : std::nullopt;
                              }}},
                        queue);
    // The timer ticks every 0.2 s. The third poll, the first to answer true, comes 0.4 s after the
    // first, which gives the printed time; 2 s leaves ample room for the DONE line.
    queue.advance(2s);
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"PASS 페어링 (host) (0.4 s)", "DONE PASS"}));
    EXPECT_EQ(queue.scheduledCount(), 0U) << "the timer is cancelled once the runner is done";
}
