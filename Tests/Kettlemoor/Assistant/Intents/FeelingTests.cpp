/*
 * Checks how a stated feeling is recognised and how an answer to it is repaired. Feeling::kind
 * returns a pointer to the matching kind, or null when the feeling is negated, merely part of a
 * request, or just a substring of another word.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Intents/Feeling.hpp"

namespace kettlemoor {
namespace {

TEST(Feeling, KindRecognisesStatedFeelingsOnly) {
    struct Case {
        const char* text;
        const char* ack;  // casual acknowledgement of the kind, or null for none
    };
    const Case cases[] = {
        {"오늘 너무 피곤해", "많이 피곤했구나."},
        {"팀장한테 혼나서 힘들어", "혼나서 많이 속상했겠다."},
        {"피곤하지 않아", nullptr},
        {"우울하지 않아", nullptr},
        {"안 피곤한데", nullptr},
        {"두통 증상이 뭐야", nullptr},
        {"피곤한데 여행 코스 추천해 줘", nullptr},
        {"나 피곤해 여행 코스 추천해 줘", "많이 피곤했구나."},
        {"아파트 가격 알려줘", nullptr},
        {"아파트 계단 올라서 다리가 아파", "아파서 많이 힘들겠다."},
    };
    for (const auto& c : cases) {
        const auto* kind = Feeling::kind(c.text);
        if (!c.ack) {
            EXPECT_EQ(kind, nullptr) << c.text;
        } else {
            // The assert ends the test on null, because the next line reads through the pointer.
            ASSERT_NE(kind, nullptr) << c.text;
            EXPECT_EQ(kind->banmalAck, c.ack) << c.text;
        }
    }
}

TEST(Feeling, SettleRepairsAnAnswerToAFeeling) {
    using List = std::vector<std::string>;
    // An answer that acknowledges nothing is replaced by an acknowledgement and a suggestion. One
    // that already names the loneliness stays, and one that names tiredness instead is replaced,
    // here in the polite level because the last argument is true.
    EXPECT_EQ(Feeling::settle({"무슨 일 있었어?"}, "요즘 너무 외로워", false),
              (List{"요즘 마음이 많이 허전하구나.", "생각나는 사람한테 짧게 안부 한 줄 보내 봐."}));
    EXPECT_EQ(Feeling::settle({"많이 외로웠구나.", "친구한테 연락해 볼래?"}, "외로워", false),
              (List{"많이 외로웠구나.", "친구한테 연락해 볼래?"}));
    EXPECT_EQ(Feeling::settle({"많이 피곤하겠다.", "피곤해 보여."}, "외로워", true),
              (List{"마음이 많이 허전하시군요.", "생각나는 분께 짧게 안부 한 줄 보내 보세요."}));
    EXPECT_EQ(Feeling::settle({"햇빛 때문이야."}, "하늘은 왜 파래?", false), (List{"햇빛 때문이야."}));
}

}  // namespace
}  // namespace kettlemoor
