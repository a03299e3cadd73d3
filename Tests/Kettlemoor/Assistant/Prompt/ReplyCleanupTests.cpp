#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Support/InputGrowth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

namespace ap = AssistantPrompt;
using tessel::Persona;
using tessel::PersonaStyle;

const Persona friendly{"마를로", PersonaStyle::friendly, {}};
const Persona polite{"마를로", PersonaStyle::polite, {}};

ChatRequest requestFor(std::string question, std::vector<std::string> facts = {}, bool strong = false) {
    ChatRequest request;
    request.persona = friendly;
    request.question = std::move(question);
    request.facts = std::move(facts);
    request.maxCharacters = 220;
    request.strong = strong;
    return request;
}

TEST(ReplyCleanup, MakesAReplyFitForTheBubble) {
    struct Case {
        const char* reply;
        Persona persona;
        const char* shown;
    };
    const Case cases[] = {
        {"마를로: 안녕.", friendly, "안녕."},
        {"\"오늘은 쉬어.\"", friendly, "오늘은 쉬어."},
        {"\"오늘은 쉬어.", friendly, "\"오늘은 쉬어."},
        {"네, 알겠어. 내일 해 줄게.", polite, "네, 알겠어요. 내일 해 드릴게요."},
        {"네, 알겠습니다. 제가 확인해 드릴게요.", friendly, "응, 알겠어. 내가 확인해 줄게."},
        {"오늘은 푹 쉬어. 오늘은 푹 쉬어!", friendly, "오늘은 푹 쉬어."},
        {"하나야. 둘이야. 셋이야. 넷이야. 다섯이야.", friendly, "하나야. 둘이야. 셋이야."},
        {"사과, 배, 귤, 감, 포도, 딸기가 있어. 좋아.", friendly, "좋아."},
        {"1, 2, 3...", friendly, "1, 2, 3처럼 이어져."},
        {"1, 2, 3…", polite, "1, 2, 3처럼 이어져요."},
        {"좋아 좋아 좋아 좋아", friendly, ""},
        {"상태 해석에 따르면, 메모리는 넉넉해.", friendly, "메모리는 넉넉해."},
        {"- 물 마시기\n- 쉬기", friendly, "물 마시기. 쉬기."},
    };
    for (const auto& c : cases) EXPECT_EQ(ap::clean(c.reply, c.persona, 220, nullptr), c.shown) << c.reply;
}

TEST(ReplyCleanup, ChecksTheReplyAgainstTheRequest) {
    const std::vector<std::string> facts{"메모리: 40.0% (6 GB / 16 GB, 압력 보통)", "저장 공간: 1,234 GB 남음 (전체 2 TB)"};
    struct Case {
        const char* question;
        const char* reply;
        const char* shown;
    };
    const Case cases[] = {
        {"메일 확인해 줘", "메일 확인해 줘.", ""},
        {"메일 확인해 줘", "메일 확인해 줘. 새 메일은 없어.", "새 메일은 없어."},
        {"메모리 얼마나 써?", "메모리는 40% 써. 7 GB가 남았어.", "메모리는 40% 써."},
        {"메모리 얼마나 써?", "메모리는 75% 써. 괜찮아.", ""},
        {"저장 공간 얼마나 남았어?", "1234 GB 남았어.", "1234 GB 남았어."},
        {"3 더하기 4는?", "답은 8이야.", ""},
        {"3 더하기 4는?", "7이야.", "7이야."},
        {"하늘은 왜 파래?", "CPU는 12%야. 햇빛이 흩어져서 그래.", ""},
        {"하늘은 왜 파래?", "햇빛이 흩어져서 그래. 참고로 메모리는 40% 써.", "햇빛이 흩어져서 그래."},
        {"하늘은 왜 파래?", "하늘은 왜 파래?", ""},
        {"요즘 너무 피곤해", "주말에 뭐 했어?", "요즘 많이 피곤했구나. 오늘은 일찍 씻고 푹 쉬어."},
    };
    for (const auto& c : cases) {
        const auto request = requestFor(c.question, facts);
        EXPECT_EQ(ap::clean(c.reply, friendly, 220, &request), c.shown) << c.question << " / " << c.reply;
    }
}

TEST(ReplyCleanup, KeepsFiveSentencesForAStrongEngine) {
    const char* reply = "하나야. 둘이야. 셋이야. 넷이야. 다섯이야. 여섯이야.";
    const auto normal = requestFor("숫자 세어 볼래");
    const auto strong = requestFor("숫자 세어 볼래", {}, true);
    EXPECT_EQ(ap::clean(reply, friendly, 220, &normal), "하나야. 둘이야. 셋이야.");
    EXPECT_EQ(ap::clean(reply, friendly, 420, &strong), "하나야. 둘이야. 셋이야. 넷이야. 다섯이야.");
}

TEST(ReplyCleanup, WorkFollowsTheReplysLength) {
    // An engine may answer at any length; each sentence is weighed against those kept before it.
    // Sentences of words all different from each other, which no test of repetition turns away.
    const auto reply = [](std::size_t sentences) {
        const auto word = [](std::size_t i, char32_t first) {
            const std::u32string syllables{U'가' + first + static_cast<char32_t>(i % 100),
                                           U'가' + 200 + static_cast<char32_t>(i / 100 % 100)};
            return tessel::text::encodeUTF8(syllables);
        };
        std::string text;
        for (std::size_t i = 0; i < sentences; ++i) text += word(i, 0) + " " + word(i, 100) + "이야. ";
        return text;
    };
    constexpr std::size_t n = 250;
    const std::map<std::size_t, std::string> replies{{n, reply(n)}, {4 * n, reply(4 * n)}};
    const ChatRequest request = requestFor("고양이 얘기 해줘");
    const double growth = testsupport::growthOverFourTimes(n, [&](std::size_t size) {
        EXPECT_FALSE(ap::clean(replies.at(size), friendly, 220, &request).empty());
    });
    EXPECT_LT(growth, testsupport::linearGrowthBound);
}

TEST(ReplyCleanup, ClipEndsAtASentenceOnlyPastAThirdOfTheLimit) {
    const auto repeated = [](const char* syllable, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += syllable;
        return text;
    };
    const std::string early = repeated("가", 30) + "." + repeated("나", 100);
    EXPECT_EQ(ap::clip(early, 120), repeated("가", 30) + "." + repeated("나", 88) + "…");
    const std::string late = repeated("가", 40) + "." + repeated("나", 100);
    EXPECT_EQ(ap::clip(late, 120), repeated("가", 40) + ".");
    EXPECT_EQ(ap::clip("짧아.", 120), "짧아.");
}

TEST(ReplyCleanup, SplitAndRepeatTests) {
    EXPECT_EQ(ap::split("좋아! \"정말?\" 그래… 알겠어~ 끝"),
              (std::vector<std::string>{"좋아!", "\"정말?\"", "그래… 알겠어~ 끝"}));
    EXPECT_EQ(ap::split("3.5도야. 다음"), (std::vector<std::string>{"3.5도야.", "다음"}));
    EXPECT_TRUE(ap::same("오늘은 비가 와.", "그리고 오늘은 비가 와!"));
    EXPECT_TRUE(ap::same("오늘 오후에는 비가 많이 올 거야.", "오늘 오후에는 비가 많이 올 거야 우산 챙겨."));
    EXPECT_FALSE(ap::same("오늘은 비가 와.", "내일은 맑아."));
}

}  // namespace
}  // namespace kettlemoor
