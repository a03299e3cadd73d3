#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"

namespace kettlemoor {
namespace {

namespace ap = AssistantPrompt;

TEST(TextTidy, PlainFlattensModelOutputToOneLine) {
    struct Case {
        const char* reply;
        const char* plain;
    };
    const Case cases[] = {
        {"**좋아** 오늘은 쉬어", "좋아 오늘은 쉬어"},
        {"*웃으며* 괜찮아", "괜찮아"},
        {"[답] 괜찮아", "괜찮아"},
        {"- 물 마시기\n- 쉬기", "물 마시기. 쉬기."},
        {"1. 첫째\n2) 둘째!", "첫째. 둘째!"},
        {"좋아요 😀👍🏽 진짜", "좋아요 진짜"},
        {"#1 2️⃣ 3", "#1 2⃣ 3"},
        {"그가 \"안녕.\"\n했다 '와'", "그가 \"안녕.\" 했다 '와'."},
        {"한 줄 끝 없음", "한 줄 끝 없음"},
        {"a  \n\n  b", "a. b."},
    };
    for (const auto& c : cases) EXPECT_EQ(ap::plain(c.reply), c.plain) << c.reply;
}

TEST(TextTidy, DegenerateFindsLoopsAndWordSoup) {
    struct Case {
        const char* text;
        bool degenerate;
    };
    const Case cases[] = {
        {"좋아요 좋아요 좋아요 좋아요", true},
        {"1번 2번 3번 4번", true},
        {"가 나 가 나 가 나 가 나", true},
        {"a b a b a b a", false},
        {"오늘은 날씨가 맑고 바람이 조금 불어요.", false},
        {"좋아요 좋아요 좋아요", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ap::degenerate(c.text), c.degenerate) << c.text;
}

TEST(TextTidy, SqueezeIsTheComparisonForm) {
    EXPECT_EQ(ap::squeeze(" CPU 얼마나  써? "), "cpu얼마나써");
    EXPECT_EQ(ap::squeeze("Hello, World!~"), "helloworld");
    EXPECT_EQ(ap::squeeze("\"회의\": 3시"), "\"회의\":3시");
}

}  // namespace
}  // namespace kettlemoor
