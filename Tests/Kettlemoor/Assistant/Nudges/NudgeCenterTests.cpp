#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// A centre over a battery that reads 8%, a bubble that may refuse, and the user's AI when a test
// gives one. The work meant for the background waits in `jobs` while `deferred` is set.
struct Center : testing::Test {
    platform::ManualQueue queue;
    bool shows = true;
    std::vector<std::string> said, pushed;
    NudgeRules::Choice choice;
    std::map<std::string, std::string> lines;
    NudgeCenter::Writer writer;
    std::vector<std::string> asked;  // the set lines the AI was given
    bool deferred = false;
    std::vector<std::function<void()>> jobs;
    std::unique_ptr<NudgeCenter> center = fresh();

    std::unique_ptr<NudgeCenter> fresh() {
        return std::make_unique<NudgeCenter>(
            queue,
            [this](std::function<void()> work) {
                if (!deferred) return work();
                jobs.push_back(std::move(work));
            },
            [this] {
                NudgeRules::Reading reading;
                reading.now = queue.clock().now();
                reading.minute = 15 * 60;
                reading.weekday = 4;
                reading.day = "2026-12-30";
                reading.battery = 8;
                return reading;
            },
            NudgeCenter::Hooks{
                .choice = [this] { return choice; },
                .polite = [] { return true; },
                .lines = [this] { return lines; },
                .runaway = {},
                .say =
                    [this](const std::string& line) {
                        said.push_back(line);
                        return shows;
                    },
                .push = [this](const Nudge&, const std::string& line) { pushed.push_back(line); },
                .morning = {},
                .writer = [this]() -> NudgeCenter::Writer {
                    if (!writer) return {};
                    return [this](const std::string& setLine, double now) {
                        asked.push_back(setLine);
                        return writer(setLine, now);
                    };
                },
            });
    }

    void round() {
        center->round();
        queue.runPending();
    }
    void runJobs() {
        auto waiting = std::move(jobs);
        jobs.clear();
        for (auto& job : waiting) job();
        queue.runPending();
    }
};

TEST_F(Center, ALineTheBubbleRefusedIsTriedAgainAndOnlyAShownOneGoesToThePhone) {
    queue.clock().setNow(1'767'000'000);
    shows = false;
    round();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("8%"), std::string::npos) << said[0];
    EXPECT_TRUE(pushed.empty());

    shows = true;
    queue.clock().advance(60);
    round();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(pushed, std::vector<std::string>{said[1]});
    queue.clock().advance(3600);
    round();
    EXPECT_EQ(said.size(), 2u) << "the same low battery is told once";
}

TEST_F(Center, NothingIsSaidWhileTheSettingsSayNone) {
    choice.frequency = NudgeFrequency::off;
    round();
    choice.frequency = NudgeFrequency::often;
    choice.mutedUntil = queue.clock().now() + 600;
    round();
    EXPECT_TRUE(said.empty());
}

// Which line is said when the user's AI writes them: the AI's, after it was given the set line
// to retell; the set line when the AI has none (failed, too slow, nothing sayable); the user's own
// line as written, without asking the AI. The phone gets the line that was said.
TEST_F(Center, TheAIsLineIsSaidElseTheSetLineAndTheUsersOwnLineIsNeverRewritten) {
    struct Case {
        const char* name;
        std::optional<std::string> written;
        std::map<std::string, std::string> own;
        bool asksTheAI;
        std::optional<std::string> expected;  // none: the set line
    };
    const std::string ai = "배터리가 8%예요. 충전기를 찾아 주세요!";
    const Case cases[] = {
        {"the AI's line", ai, {}, true, ai},
        {"no line from the AI", std::nullopt, {}, true, std::nullopt},
        {"the user's own line", ai, {{"nudge.batteryLow", "밥 줘! {배터리}%"}}, false, "밥 줘! 8%"},
    };
    for (const auto& c : cases) {
        said.clear();
        pushed.clear();
        asked.clear();
        lines = c.own;
        writer = [&c](const std::string&, double) { return c.written; };
        center = fresh();
        queue.clock().advance(3600);
        const std::string set = NudgeCenter::line(Nudge{Nudge::BatteryLow{8}}, true,
                                                  static_cast<std::size_t>(queue.clock().now() / 60), lines);
        round();
        EXPECT_EQ(said, std::vector<std::string>{c.expected.value_or(set)}) << c.name;
        EXPECT_EQ(pushed, said) << c.name;
        EXPECT_EQ(asked, c.asksTheAI ? std::vector<std::string>{set} : std::vector<std::string>{}) << c.name;
    }
}

// The AI is asked off the main thread: while it writes, the main thread goes on and no second
// round starts (so the happening is not told twice); once its line is in, it is said.
TEST_F(Center, WhileTheAIWritesNoOtherRoundStartsAndItsLineIsSaidWhenItComes) {
    writer = [](const std::string&, double) { return std::optional<std::string>("충전기 어디 있어요? 8%예요."); };
    deferred = true;
    round();
    runJobs();  // the reading; the AI's call now waits
    ASSERT_EQ(asked.size(), 0u);
    ASSERT_EQ(jobs.size(), 1u);
    queue.clock().advance(60);
    round();
    EXPECT_EQ(jobs.size(), 1u) << "a round started while the AI wrote";
    EXPECT_TRUE(said.empty());
    runJobs();
    EXPECT_EQ(said, std::vector<std::string>{"충전기 어디 있어요? 8%예요."});
    queue.clock().advance(60);
    round();
    runJobs();
    EXPECT_EQ(said.size(), 1u) << "rounds go on after the AI's line, and the battery is told once";
    EXPECT_EQ(jobs.size(), 0u);
}

TEST(NudgeLine, TheUsersOwnLineIsFilledInElseACannedOneOfTheSpeechLevel) {
    const Nudge low{Nudge::BatteryLow{8}};
    EXPECT_EQ(NudgeCenter::line(low, false, 0, std::map<std::string, std::string>{{"nudge.batteryLow", "충전! {배터리}%"}}),
              "충전! 8%");
    const std::map<std::string, std::string> none;
    EXPECT_EQ(NudgeCenter::line(low, false, 0, none), low.templates(false)[0]);
    EXPECT_EQ(NudgeCenter::line(low, true, 4, none), low.templates(true)[1]);
}

}  // namespace
