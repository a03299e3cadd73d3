#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

std::optional<std::string> haeyo(const char* word) {
    const auto polite = Jondaet::haeyo(tessel::text::codePoints(word));
    if (!polite) return std::nullopt;
    return tessel::text::encodeUTF8(*polite);
}

TEST(SpeechLevel, HaeyoOfPlainForms) {
    struct Case {
        const char* word;
        std::optional<std::string> polite;
    };
    const Case cases[] = {
        {"학생이다", "학생이에요"}, {"친구이다", "친구예요"}, {"한다", "해요"},     {"갔다", "갔어요"},
        {"먹는다", "먹어요"},       {"간다", "가요"},         {"마신다", "마셔요"}, {"예쁘다", std::nullopt},
        // Stems ending in ㄹ get it back instead of a contraction that makes no word.
        {"만든다", "만들어요"},     {"논다", "놀아요"},       {"운다", "울어요"},   {"연다", "열어요"},
    };
    for (const auto& c : cases) EXPECT_EQ(haeyo(c.word), c.polite) << c.word;
}

TEST(SpeechLevel, FixPutsATextIntoTheLevel) {
    struct Case {
        const char* text;
        const char* casual;
        const char* polite;
    };
    const Case cases[] = {
        {"먹겠습니다.", "먹을게.", "먹겠습니다."},
        {"드리겠습니다.", "드릴게.", "드리겠습니다."},
        {"만들겠습니다.", "만들게.", "만들겠습니다."},
        {"네, 알겠습니다.", "응, 알겠어.", "네, 알겠습니다."},
        {"받았습니다.", "받았어.", "받았습니다."},
        {"작습니다.", "작아.", "작습니다."},
        {"메시지 보냈지.", "메시지 보냈지.", "메시지 보냈죠."},
        {"좋지. 먹었지, 그래.", "좋지. 먹었지, 그래.", "좋죠. 먹었지, 그래요."},
        {"이미지.", "이미지.", "이미지."},
        {"그래 \"저는 간다.\" 했어.", "그래 \"저는 간다.\" 했어.", "그래 \"저는 간다.\" 했어요."},
        {"먹는다.", "먹어.", "먹어요."},
        {"응, 고마워.", "응, 고마워.", "네, 고마워요."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Banmal::fix(c.text), c.casual) << c.text;
        EXPECT_EQ(Jondaet::fix(c.text), c.polite) << c.text;
    }
}

TEST(SpeechLevel, NaturalSpeaksStatePhrases) {
    EXPECT_EQ(AssistantPrompt::natural("CPU 여유 있음, 메모리 넉넉함", false), "CPU 여유 있어, 메모리 넉넉해");
    EXPECT_EQ(AssistantPrompt::natural("CPU 여유 있음, 메모리 넉넉함", true), "CPU 여유 있어, 메모리 넉넉해요");
    EXPECT_EQ(AssistantPrompt::natural("오래 켜 둠, 재시동하면 나아질 수 있음", false), "오래 켜 둬서, 재시동하면 나아질 수 있어");
    EXPECT_EQ(AssistantPrompt::natural("그대로", false), "그대로");
}

}  // namespace
}  // namespace kettlemoor
