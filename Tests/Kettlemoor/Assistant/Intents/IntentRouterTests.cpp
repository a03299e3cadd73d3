/*
 * Pins down which intent a question is routed to, first without and then with a previous question,
 * and checks the smaller classifiers that sort actions, live facts, days and writing requests. The
 * tables are built from near pairs, where one added or missing word moves a question to another
 * intent, so a change to the order or word lists of the cascade shows up here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"

namespace kettlemoor {
namespace {

using I = AssistantIntent;
namespace ai = assistantintent;

TEST(IntentRouter, RoutesFirstQuestionsThroughTheCascade) {
    struct Case {
        const char* question;
        I intent;
    };
    // Read neighbours together: progress needs the to-do word beside it, else the question is
    // general; asking what came is inbox until a meeting is named, which makes it schedule; and
    // the bare question for the hour is general until "now" is added.
    const Case cases[] = {
        {"집중 시작할래", I::focus},
        {"할 일 얼마나 했어?", I::todoProgress},
        {"얼마나 했어?", I::general},
        {"알람 맞춰줘", I::action},
        {"와이파이 꺼줘", I::action},
        {"메일 온 거 있어?", I::inbox},
        {"온 메일 답장 좀 다듬어 줘", I::general},
        {"미리알림 보여줘", I::schedule},
        {"뭐 왔어?", I::inbox},
        {"뭐 왔어? 회의", I::schedule},
        {"제주도 2박 3일 일정 추천해줘", I::general},
        {"메모리 얼마나 써?", I::mac},
        {"내 맥 어때?", I::mac},
        {"3 더하기 4는?", I::calc},
        {"지금 몇 시야?", I::realtime},
        {"몇 시?", I::general},
        {"며칠이야?", I::realtime},
        {"비트코인 얼마야?", I::realtime},
        {"농담 하나 해 줘", I::joke},
        {"춤춰 봐", I::dance},
        {"응원해 줘", I::cheer},
        {"이거 뭐야?", I::vague},
        {"하늘은 왜 파래?", I::general},
    };
    for (const auto& c : cases) EXPECT_EQ(ai::route(c.question, false, std::nullopt), c.intent) << c.question;
}

TEST(IntentRouter, EnglishSourceWordsCountOnlyAsWholeWords) {
    struct Case {
        const char* question;
        bool inbox;
    };
    // "context" and "texture" contain "text", and "admin" contains "dm", yet none may count as a
    // message source. A Korean particle attached to the word, as after "slack", must not hide it.
    const Case cases[] = {
        {"context 뜻 알려줘", false},          {"texture 뜻 알려줘", false},     {"admin 비밀번호 알려줘", false},
        {"text 온 거 있어?", true},            {"slack에 온 거 보여줘", true},   {"new messages 있어?", true},
        {"tell me about my email", true},      {"any new dms?", true},
    };
    for (const auto& c : cases) {
        // Compares just inbox or not, so the false rows leave open which other intent is chosen.
        EXPECT_EQ(ai::route(c.question, false, std::nullopt) == I::inbox, c.inbox) << c.question;
    }
}

TEST(IntentRouter, FollowUpsInheritTheTopicOfThePreviousQuestion) {
    struct Case {
        const char* previous;
        const char* question;
        I intent;
    };
    const Case cases[] = {
        {"오늘 온 문자 보여줘", "더 보여줘", I::inbox},
        {"오늘 온 문자 보여줘", "그럼 메일은?", I::inbox},
        {"오늘 온 문자 보여줘", "민수는?", I::inbox},
        {"오늘 일정 뭐야?", "그건 몇 시야?", I::schedule},
        {"메모리 얼마나 써?", "그럼 왜?", I::mac},
        {"메모리 얼마나 써?", "그럼 어떻게 해?", I::general},
        {"하늘은 왜 파래?", "이거 뭐야?", I::general},
        // Longer than 20 characters: the previous question is not looked at.
        {"오늘 일정 뭐야?", "그건 몇 시에 시작하는지 정확하게 알려줄래", I::general},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ai::route(c.question, true, std::string_view(c.previous)), c.intent) << c.previous << " → " << c.question;
    }
}

TEST(IntentRouter, SideClassifiers) {
    EXPECT_EQ(ai::actionKind("알람 맞춰줘"), ai::ActionKind::alarm);
    // Naming the timer without a duration is not enough to count as an action.
    EXPECT_EQ(ai::actionKind("타이머 만들어"), std::nullopt);
    EXPECT_EQ(ai::actionKind("와이파이 꺼줘"), ai::ActionKind::other);
    EXPECT_EQ(ai::actionKind("please send the report"), ai::ActionKind::other);

    EXPECT_EQ(ai::realtimeKind("지금 몇 시야?"), ai::RealtimeKind::time);
    EXPECT_EQ(ai::realtimeKind("오늘 며칠이야?"), ai::RealtimeKind::date);
    EXPECT_EQ(ai::realtimeKind("비트코인 얼마야?"), ai::RealtimeKind::money);
    // The same coin is a money question when its price is asked and no live question when its
    // meaning is asked.
    EXPECT_EQ(ai::realtimeKind("비트코인이 뭐야?"), std::nullopt);
    EXPECT_EQ(ai::realtimeKind("제주도 여행 가기 좋은 달?"), std::nullopt);

    EXPECT_EQ(ai::dayOffset("그저께 날씨"), -2);
    EXPECT_EQ(ai::dayOffset("이번 달 일정"), 0);
    // With today and tomorrow both named, the offset is today's.
    EXPECT_EQ(ai::dayOffset("오늘이랑 내일"), 0);
    EXPECT_EQ(ai::dayOffset("회의"), std::nullopt);

    EXPECT_TRUE(ai::asksToWrite("번역해 줘: 안녕"));
    // After the memo label the length of the text decides: a full sentence is writing to work on,
    // a single word is not.
    EXPECT_TRUE(ai::asksToWrite("메모: 내일 아침 일곱 시에 회의 준비"));
    EXPECT_FALSE(ai::asksToWrite("메모: 회의"));
}

}  // namespace
}  // namespace kettlemoor
