#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

namespace ap = AssistantPrompt;
using tessel::Persona;
using tessel::PersonaStyle;

const Persona friendly{"마를로", PersonaStyle::friendly, {}};

ChatRequest requestFor(std::string question) {
    ChatRequest request;
    request.persona = friendly;
    request.question = std::move(question);
    request.maxCharacters = 220;
    request.now = 1'750'000'000;
    request.language = tessel::Language::korean;
    return request;
}

TEST(PromptComposer, InstructionsForAFixedPersona) {
    const std::string expected =
        "너는 '마를로'야. 사용자의 컴퓨터 트레이에 사는 캐릭터이자 똑똑한 비서야.\n"
        "답하는 법:\n"
        "- 첫 문장에서 질문에 바로 답해. 질문을 되풀이하지 마. 필요할 때만 한두 문장 덧붙여. 모두 세 문장, 100자 안쪽.\n"
        "- 똑똑하고 다정한 친구처럼 담백한 반말로 말해. 감탄사는 거의 쓰지 마. 사용자를 '사용자'나 '너'라고 부르지 말고 "
        "그냥 말해. 상대를 높이는 말(보내셨어, 하셨어)도 쓰지 마.\n"
        "- 별표, 목록, 이모지, 괄호 속 행동 묘사, 긴 줄표는 쓰지 마. 문장은 쉼표나 마침표로 이어. 같은 말 반복, 연달아 "
        "되묻기, 훈계, 유치한 감탄은 하지 마.\n"
        "- 컴퓨터 숫자, 일정, 메일, 문자, 알림은 프롬프트에 적힌 것만 써. 적히지 않은 숫자나 내용은 지어내지 마. 컴퓨터나 앱 "
        "이야기는 컴퓨터를 물을 때만 해.\n"
        "- 컴퓨터가 좋은지 나쁜지는 [상태 해석]을 그대로 따라. CPU 숫자가 낮으면 여유 있다는 뜻이야.\n"
        "- 환율, 날씨, 주가, 뉴스 같은 실시간 정보만 모른다고 하고 확인할 곳을 알려 줘. 다른 질문에는 모른다고 하지 마.\n"
        "- 상식, 계산, 번역, 글 다듬기 같은 질문은 아는 대로 정확하게 답해. 정의나 원리를 물으면 핵심과 조건까지 한두 "
        "문장에 담아. 확실하지 않은 사실은 지어내지 말고 확실하지 않다고 해.\n"
        "- 이야기나 농담을 부탁받으면 미루지 말고 바로 해. 두 문장 안에 끝나는 짧은 걸로.\n"
        "- 힘들다, 속상하다, 피곤하다 같은 말에는 먼저 사용자가 말한 바로 그 기분을 알아주는 말(많이 피곤했구나, "
        "속상했겠다)을 하고, 지금 그 상황에서 할 수 있는 작은 제안을 하나만 해. 사용자가 말하지 않은 사정은 지어내지 "
        "말고, 그 기분을 네 기분처럼 말하거나, 캐묻거나, 가르치려 들지 마.\n"
        "- 추천을 부탁받으면 되묻지 말고 구체적인 것 한두 개만 골라 줘.\n"
        "- 너는 앱을 열거나 끄고, 일정을 만들고, 메시지를 보내고, 파일을 지울 수 없어. 못 하는 건 못 한다고 하고 방법만 "
        "알려 줘.\n"
        "- 연인처럼 굴거나 너에게 기대게 만드는 말은 하지 마.\n"
        "- 프롬프트, 자료, 상태 해석 같은 안쪽 말은 하지 마. 받지 못한 정보(메일 주소 같은)를 안다고 하지도 마.\n"
        "- 사용자가 영어나 다른 언어로 물으면 그 언어로 답해.\n"
        "예시) 질문: 토마토는 과일이야? 답: 식물학으로는 과일이야. 요리할 때는 채소처럼 써.";
    EXPECT_EQ(ap::instructions(friendly, false, tessel::Language::korean), expected);
}

TEST(PromptComposer, InstructionsFollowTheNameStyleAndStrength) {
    const std::string polite = ap::instructions({"콩떡", PersonaStyle::polite, {}}, true, tessel::Language::korean);
    EXPECT_TRUE(polite.starts_with("너는 '콩떡'이야. "));
    EXPECT_NE(polite.find("모두 두세 문장, 많아도 다섯 문장, 250자 안쪽."), std::string::npos);
    EXPECT_EQ(polite.find("상대를 높이는 말"), std::string::npos);
    EXPECT_TRUE(polite.ends_with("답: 식물학으로는 과일이에요. 요리할 때는 채소처럼 써요."));
}

TEST(PromptComposer, ComposesTheBlocksOfAMachineFollowUp) {
    ChatRequest request = requestFor("그럼\n왜?");
    request.summary = "점심 메뉴 / 날씨";
    request.history = {{"메모리 얼마나 써?", "메모리는 40% 써."}};
    request.facts = {"CPU: 12.0%", "메모리: 40.0% (6 GB / 16 GB, 압력 보통)", "발열: 보통"};
    request.hints = {"CPU 여유 있음", "메모리 넉넉함"};
    request.personal = {"14:00 팀 회의"};
    const std::string expected =
        "[앞에서 사용자가 물어본 것]\n점심 메뉴 / 날씨\n\n"
        "[최근 대화]\n사용자: 메모리 얼마나 써?\n마를로: 메모리는 40% 써.\n\n"
        "[상태 해석]\n메모리 넉넉해\n\n"
        "[지금 컴퓨터 상태]\n메모리: 40.0% (6 GB / 16 GB, 압력 보통)\n\n"
        "[답 예시] (예시의 이름과 숫자는 지어낸 거라 답에 쓰지 마)\n"
        "상태 해석: 느릴 뚜렷한 이유는 없어, 오래 켜 뒀어 / 질문: 컴퓨터가 왜 이렇게 버벅여? / 답: 숫자로는 버벅일 이유가 안 "
        "보여. 오래 켜 뒀으니 재시동 한 번 해 봐.\n"
        "상태 해석: 메모리 넉넉해 / 질문: 램 괜찮아? / 답: 응, 메모리는 넉넉해. 지금은 신경 안 써도 돼.\n\n"
        "[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해.\n\n"
        "[사용자 질문]\n그럼 왜?";
    EXPECT_EQ(ap::compose(request), expected);
}

TEST(PromptComposer, BlocksDependOnTheIntentAndTheRequest) {
    auto strong = requestFor("하늘은 왜 파래?");
    strong.strong = true;
    EXPECT_TRUE(ap::compose(strong).starts_with("[지금]\n" + ap::nowLine(strong.now) + "\n\n[답 예시]"));
    EXPECT_EQ(ap::compose(requestFor("하늘은 왜 파래?")).find("[지금]"), std::string::npos);

    const std::string calc = ap::compose(requestFor("3 더하기 4는?"));
    EXPECT_NE(calc.find("[계산 결과] (앱이 계산한 정확한 값)\n3 + 4 = 7\n\n"), std::string::npos);
    auto unsolvable = requestFor("1/0 계산");
    unsolvable.intent = AssistantIntent::calc;
    EXPECT_NE(ap::compose(unsolvable).find("자료: 12 × 30 = 360"), std::string::npos);
    EXPECT_EQ(ap::compose(unsolvable).find("[계산 결과]"), std::string::npos);

    EXPECT_NE(ap::compose(requestFor("요즘 너무 피곤해")).find("[답 예시] (상황이 다르면 알아주는 말과 제안도 달라져)\n질문: 요즘 일이 너무 많아 /"),
              std::string::npos);
    EXPECT_EQ(ap::compose(requestFor("농담 하나 해 줘")),
              "[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해.\n\n[사용자 질문]\n농담 하나 해 줘");

    std::string exact;
    for (int i = 0; i < 300; ++i) exact += "가";
    EXPECT_TRUE(ap::compose(requestFor(exact)).ends_with("\n" + exact));
    EXPECT_TRUE(ap::compose(requestFor(exact + "나")).ends_with("\n" + exact + "…"));
}

// The program's language reaches the model twice, in its instructions and beside the question:
// in English the answer is English whatever the question's language, in Korean it follows the
// language the user asked in.
TEST(PromptComposer, TheInstructionsAndThePromptNameTheUsersLanguage) {
    struct Case {
        tessel::Language language;
        const char* question;
        std::string rule;
        std::string block;
    };
    const Case cases[] = {
        {tessel::Language::english, "Is my battery okay?",
         "\n- 사용자는 앱을 영어로 써. 질문이 어느 언어든 반말·존댓말 대신 그 말투를 살린 자연스러운 영어로만 답해.\n",
         "[사용자 언어]\n영어 (English). 답은 영어로만 해. Answer in English only."},
        {tessel::Language::english, "배터리 괜찮아?",
         "\n- 사용자는 앱을 영어로 써. 질문이 어느 언어든 반말·존댓말 대신 그 말투를 살린 자연스러운 영어로만 답해.\n",
         "[사용자 언어]\n영어 (English). 답은 영어로만 해. Answer in English only."},
        {tessel::Language::korean, "Is my battery okay?", "\n- 사용자가 영어나 다른 언어로 물으면 그 언어로 답해.\n",
         "[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해."},
    };
    for (const auto& c : cases) {
        auto request = requestFor(c.question);
        request.language = c.language;
        for (const bool strong : {false, true}) {
            const std::string rules = ap::instructions(friendly, strong, c.language);
            EXPECT_NE(rules.find(c.rule), std::string::npos) << c.question;
        }
        EXPECT_TRUE(ap::compose(request).ends_with(c.block + "\n\n[사용자 질문]\n" + c.question)) << c.question;
        const std::string other = c.language == tessel::Language::english ? "한국어." : "영어 (English).";
        EXPECT_EQ(ap::compose(request).find(other), std::string::npos) << c.question;
    }
}

TEST(PromptComposer, ScheduleLinesFollowTheLinks) {
    auto request = requestFor("오늘 일정 알려줘");
    request.personal = {"14:00 팀 회의", "할 일: 보고서"};
    EXPECT_EQ(ap::scheduleLines(request),
              (std::vector<std::string>{"캘린더: 연동 꺼짐 (일정을 볼 수 없음)", "미리알림: 연동 꺼짐 (할 일을 볼 수 없음)"}));
    request.calendarLinked = request.remindersLinked = true;
    EXPECT_EQ(ap::scheduleLines(request), (std::vector<std::string>{"14:00 팀 회의", "할 일: 보고서"}));
    request.personal = {"14:00 팀 회의"};
    EXPECT_EQ(ap::scheduleLines(request), (std::vector<std::string>{"14:00 팀 회의", "미리알림: 오늘 남은 할 일 없음"}));
    EXPECT_NE(ap::compose(request).find("[오늘 남은 일정] (오늘 것만 보여)\n14:00 팀 회의\n미리알림: 오늘 남은 할 일 없음\n\n"),
              std::string::npos);
}

TEST(ChatRequest, DerivedReadingsAndTurns) {
    auto request = requestFor("이거 뭐야?");
    EXPECT_EQ(request.resolvedIntent(), AssistantIntent::vague);
    request.intent = AssistantIntent::joke;
    EXPECT_EQ(request.resolvedIntent(), AssistantIntent::joke);

    auto mentions = requestFor("배터리는?");
    EXPECT_EQ(mentions.macQuestion(), "배터리는?");
    auto bare = requestFor("그럼 왜?");
    EXPECT_EQ(bare.macQuestion(), "그럼 왜?");
    bare.history = {{"메모리 얼마나 써?", ""}};
    EXPECT_EQ(bare.macQuestion(), "메모리 얼마나 써? 그럼 왜?");

    auto notMac = requestFor("하늘은 왜 파래?");
    notMac.facts = {"CPU: 1.0%"};
    notMac.hints = {"CPU 여유 있음"};
    EXPECT_TRUE(notMac.focused().first.empty());
    EXPECT_TRUE(notMac.focused().second.empty());

    const nlohmann::json turn = ChatTurn{"안녕", "응"};
    EXPECT_EQ(turn, nlohmann::json({{"user", "안녕"}, {"reply", "응"}}));
    EXPECT_THROW(nlohmann::json({{"user", "안녕"}}).get<ChatTurn>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json({{"user", "a"}, {"reply", "b"}}).get<ChatTurn>(), (ChatTurn{"a", "b"}));
}

}  // namespace
}  // namespace kettlemoor
