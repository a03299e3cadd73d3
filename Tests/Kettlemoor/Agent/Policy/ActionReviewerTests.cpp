/*
 * Checks the text that describes a web step to the person approving it.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Policy/ActionReviewer.hpp"

namespace kettlemoor {
namespace {

TEST(ActionReviewerText, AWebStepNamesItsTargetValueAndReason) {
    struct Case {
        WebStep step;
        std::string text;
    };
    // The value reads differently by kind: a click shows it as the destination, typing as the text
    // to enter, with its placeholder left unfilled. The page is shortened to its host, but "shop
    // page" is no address and appears unchanged. The Enter line needs the last flag to be true,
    // and a select without a value gets no value line.
    const Case cases[] = {
        {{WebStep::Kind::open, "https://other.example/a", "other.example", std::nullopt, std::nullopt, std::nullopt,
          "처음 가는 사이트라 확인받을게요", std::nullopt},
         "웹 브라우저에서 open: 주소: https://other.example/a\n이유: 처음 가는 사이트라 확인받을게요"},
        {{WebStep::Kind::click, "https://www.coupang.com/vp/1", "딴 가게", "e4", "s", "https://other.example/x", "w",
          std::nullopt},
         "웹 브라우저에서 click: '딴 가게' (www.coupang.com)\n이동할 곳: https://other.example/x\n이유: w"},
        {{WebStep::Kind::type, "shop page", "받는 분", "e7", "s", "{{memory.연락처}}", "w", true},
         "웹 브라우저에서 type: '받는 분' (shop page)\n입력할 값: {{memory.연락처}}\n입력 후 Enter로 제출\n이유: w"},
        {{WebStep::Kind::select, "https://a.kr/", "색상", "e8", "s", std::nullopt, "w", false},
         "웹 브라우저에서 select: '색상' (a.kr)\n이유: w"},
    };
    for (const auto& c : cases) EXPECT_EQ(ActionReviewer::describe({AgentAction::Web{c.step}}), c.text);
}

}  // namespace
}  // namespace kettlemoor
