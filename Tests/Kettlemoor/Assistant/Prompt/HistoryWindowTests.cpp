#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Intents/AssistantAction.hpp"
#include "Kettlemoor/Assistant/Prompt/HistoryWindow.hpp"

namespace kettlemoor {
namespace {

std::vector<ChatTurn> turnsAsking(int count) {
    std::vector<ChatTurn> turns;
    for (int i = 1; i <= count; ++i) turns.push_back({"q" + std::to_string(i), "r" + std::to_string(i)});
    return turns;
}

TEST(HistoryWindow, KeepsTheLastSixTurnsAndFoldsTheOlderQuestions) {
    const auto six = AssistantPrompt::window(turnsAsking(6), "earlier");
    EXPECT_EQ(six.first, "earlier");
    EXPECT_EQ(six.second, turnsAsking(6));

    const auto seven = AssistantPrompt::window(turnsAsking(7), "");
    EXPECT_EQ(seven.first, "q1");
    ASSERT_EQ(seven.second.size(), 6u);
    EXPECT_EQ(seven.second.front().user, "q2");
    EXPECT_EQ(seven.second.back().user, "q7");
}

TEST(HistoryWindow, FoldsEachQuestionToOneShortLine) {
    const std::string thirty(30, 'a');
    struct Case {
        std::string question;
        std::string piece;
    };
    const std::vector<Case> cases = {
        {thirty, thirty},
        {thirty + "b", thirty + "…"},
        {"  컴퓨터가\n느려  ", "컴퓨터가 느려"},
        {std::string(29, 'x') + "가나", std::string(29, 'x') + "가…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssistantPrompt::fold({{c.question, "reply"}}, ""), c.piece) << c.question;
    }
}

TEST(HistoryWindow, TheSummaryKeepsOnlyTheLastFivePieces) {
    EXPECT_EQ(AssistantPrompt::fold({{"p6", ""}, {"p7", ""}}, "p1 / p2 / p3 / p4 / p5"), "p3 / p4 / p5 / p6 / p7");
    EXPECT_EQ(AssistantPrompt::fold({}, ""), "");
}

TEST(AssistantActionSuggest, OffersButtonsByWordsLoadAndFreeDisk) {
    using A = AssistantAction;
    struct Case {
        std::string question;
        std::optional<double> cpu;
        std::optional<double> diskFree;
        std::vector<A> actions;
    };
    const std::vector<Case> cases = {
        {"컴퓨터가 느려", 0.2, 0.5, {A::activityMonitor}},
        {"안녕", 0.85, 0.05, {A::activityMonitor, A::cleaner}},
        {"바이러스 걸렸나?", std::nullopt, std::nullopt, {A::security}},
        {"안녕", 0.8, 0.1, {A::activityMonitor}},
        {"안녕", 0.79, std::nullopt, {}},
        {"what a FLAG", std::nullopt, std::nullopt, {A::activityMonitor}},
        {"Disk is slow and I got a virus", std::nullopt, std::nullopt, {A::activityMonitor, A::cleaner, A::security}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssistantActions::suggest(c.question, c.cpu, c.diskFree), c.actions) << c.question;
    }
}

TEST(AssistantActionSuggest, RawValuesAndTitles) {
    EXPECT_EQ(tessel::fromRawValue<AssistantAction>(std::string_view("activityMonitor")), AssistantAction::activityMonitor);
    EXPECT_EQ(tessel::fromRawValue<AssistantAction>(std::string_view("monitor")), std::nullopt);
    EXPECT_EQ(title(AssistantAction::cleaner), "클리너 열기");
    EXPECT_EQ(title(AssistantAction::activityMonitor), "시스템 모니터 열기");
    EXPECT_EQ(title(AssistantAction::security), "보안 점검 열기");
}

}  // namespace
}  // namespace kettlemoor
