/*
 * Checks the Korean sentences made from a day's to-do counts: the answer to a question about
 * progress, the suggestion of what to do next, and the cheer after a completion. The functions
 * take counts, titles and a style as arguments, so the tables need no store or clock. Wording
 * depends on the speech level or persona style, while the counts decide which sentence is used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"

using kettlemoor::TodoProgress;

// No progress means the reminders are not linked, which is kept apart from a linked day with
// nothing to do. Otherwise the remainder is total minus done: 1 of 4 leaves 3. When done exceeds
// total, as in 4 of 3, the text names the total and no negative remainder appears.
TEST(TodoProgress, AnswersTheProgressInBothSpeechLevels) {
    struct Case {
        std::optional<TodoProgress> progress;
        const char* casual;
        const char* polite;
    };
    const Case cases[] = {
        {std::nullopt, "미리알림이 연결돼 있지 않아서 몰라. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 줘.",
         "미리알림이 연결돼 있지 않아서 알 수 없어요. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 주세요."},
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

// The first title goes into the sentence and the next two become bullets. Of five titles, d and e
// are dropped without a note.
TEST(TodoProgress, NextNamesTheFirstToDoAndAtMostTwoMore) {
    struct Case {
        std::vector<std::string> titles;
        bool polite;
        const char* text;
    };
    const Case cases[] = {
        {{}, false, "오늘 남은 할 일은 없어."},
        {{}, true, "오늘 남은 할 일은 없어요."},
        {{"보고서"}, false, "지금은 '보고서'부터 해 보자."},
        {{"보고서", "메일"}, true, "지금은 '보고서'부터 해 보면 좋겠어요.\n• 메일"},
        {{"a", "b", "c", "d", "e"}, false, "지금은 'a'부터 해 보자.\n• b\n• c"},
    };
    for (const auto& c : cases) EXPECT_EQ(TodoProgress::next(c.titles, c.polite), c.text) << c.titles.size() << " titles";
}

TEST(TodoProgress, MilestoneCheersANewlyDoneToDoInTheStylesWords) {
    using tessel::PersonaStyle;
    struct Case {
        std::optional<TodoProgress> old;
        TodoProgress now;
        PersonaStyle style;
        std::optional<std::string> line;
    };
    // A line needs an earlier count, a higher done count than before and a total above zero. 1 to
    // 2 of 5 is a step on the way, while 4 to 5 of 5 gets the finishing line, as does 3 of 2. An
    // unchanged or falling count says nothing, and neither does the first reading, so linking the
    // reminders does not set off a cheer.
    const Case cases[] = {
        {TodoProgress{1, 5}, {2, 5}, PersonaStyle::proud, "흠! 벌써 2/5! 나쁘지 않네."},
        {TodoProgress{1, 5}, {2, 5}, PersonaStyle::polite, "벌써 2/5! 잘 가고 계세요."},
        {TodoProgress{0, 3}, {1, 3}, PersonaStyle::cry, "벌써 1/3! 잘 가고 있어."},
        {TodoProgress{4, 5}, {5, 5}, PersonaStyle::bright, "오늘 할 일 5개 완주! 최고야!"},
        {TodoProgress{4, 5}, {5, 5}, PersonaStyle::auto_, "오늘 할 일 5개 다 끝냈어! 정말 잘했어."},
        {TodoProgress{1, 2}, {2, 2}, PersonaStyle::calm, "오늘 할 일 2개 다 했어. 수고했어."},
        {TodoProgress{1, 2}, {2, 2}, PersonaStyle::shy, "오늘 할 일 2개 다 했네… 정말 대단해."},
        {TodoProgress{1, 2}, {2, 2}, PersonaStyle::proud, "뭐야, 오늘 할 일 2개 다 끝냈어? 흥, 제법인걸."},
        {TodoProgress{1, 2}, {3, 2}, PersonaStyle::polite, "오늘 할 일 2개를 다 끝내셨어요. 정말 수고하셨어요!"},
        {TodoProgress{2, 5}, {2, 5}, PersonaStyle::bright, std::nullopt},
        {TodoProgress{3, 5}, {2, 4}, PersonaStyle::bright, std::nullopt},
        {TodoProgress{0, 0}, {1, 0}, PersonaStyle::bright, std::nullopt},
        {std::nullopt, {1, 5}, PersonaStyle::bright, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TodoProgress::milestone(c.old, c.now, c.style), c.line)
            << (c.old ? std::to_string(c.old->done) : "none") << " -> " << c.now.done << "/" << c.now.total;
    }
}
