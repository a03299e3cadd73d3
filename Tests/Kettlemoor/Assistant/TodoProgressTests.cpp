/*
 * Pins two spoken answers about to-dos, each in casual and polite speech: answer() words the
 * progress from a done and total count, and next() suggests what to do first from a list of
 * titles.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/TodoProgress.hpp"

using kettlemoor::TodoProgress;

TEST(TodoProgress, AnswersTheProgressInBothSpeechLevels) {
    struct Case {
        std::optional<TodoProgress> progress;
        const char* casual;
        const char* polite;
    };
    // A missing progress means the reminders are not connected and must not read like 0 of 0,
    // which says there is nothing to do. With 4 done of 3 the answer names the total, 3, and no
    // negative rest; 1 of 4 leaves 3.
    const Case cases[] = {
        {std::nullopt, "미리알림이 연결돼 있지 않아서 몰라. 비서 설정에서 미리알림을 켜 줘.",
         "미리알림이 연결돼 있지 않아서 알 수 없어요. 비서 설정에서 미리알림을 켜 주세요."},
        {TodoProgress{0, 0}, "오늘까지 할 일은 없어.", "오늘까지 할 일은 없어요."},
        {TodoProgress{3, 3}, "오늘 할 일 3개 다 했어!", "오늘 할 일 3개를 다 했어요!"},
        {TodoProgress{4, 3}, "오늘 할 일 3개 다 했어!", "오늘 할 일 3개를 다 했어요!"},
        {TodoProgress{1, 4}, "오늘 할 일 4개 중 1개 했어. 3개 남았어.", "오늘 할 일 4개 중 1개 했어요. 3개 남았어요."},
    };
    for (const auto& c : cases) {
        const std::string name = c.progress ? std::to_string(c.progress->done) + "/" + std::to_string(c.progress->total) : "none";
        EXPECT_EQ(TodoProgress::answer(c.progress, false), c.casual) << name;
        EXPECT_EQ(TodoProgress::answer(c.progress, true), c.polite) << name;
    }
}

TEST(TodoProgress, NextNamesTheFirstToDoAndAtMostTwoMore) {
    struct Case {
        std::vector<std::string> titles;
        bool polite;
        const char* text;
    };
    // Of five titles, "a" goes into the sentence, "b" and "c" become bullets, and "d" and "e" are
    // dropped.
    const Case cases[] = {
        {{}, false, "오늘 남은 할 일은 없어."},
        {{}, true, "오늘 남은 할 일은 없어요."},
        {{"보고서"}, false, "지금은 '보고서'부터 해 보자."},
        {{"보고서", "메일"}, true, "지금은 '보고서'부터 해 보면 좋겠어요.\n• 메일"},
        {{"a", "b", "c", "d", "e"}, false, "지금은 'a'부터 해 보자.\n• b\n• c"},
    };
    for (const auto& c : cases) EXPECT_EQ(TodoProgress::next(c.titles, c.polite), c.text) << c.titles.size() << " titles";
}
