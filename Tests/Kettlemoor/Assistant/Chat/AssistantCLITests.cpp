/*
 * Runs the assistant's command line in-process and compares its exit status and both output
 * streams. Measuring, engine, clock and elapsed time are replaced by hooks, so the printed text is
 * the same on every machine and can be compared word for word. There is no on-device model in
 * these runs, so a question ends in a fixed answer, in a reply from the user's own AI, or in an
 * error, mostly with an offline answer below it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Assistant/Chat/AssistantCLI.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {
namespace {

// Printed both as the engine line and as the error, so the tests share one copy.
const std::string noModel = "이 컴퓨터에는 기기 안에서 도는 AI 모델이 없어요.";

// An own AI that answers with a fixed reply and keeps the request it was asked.
class FakeEngine : public ChatEngine {
public:
    // Keeps a reference to the caller's optional, since the command line owns the engine and has
    // destroyed it by the time a test looks. The optional must outlive the engine.
    explicit FakeEngine(std::string reply, std::optional<ChatRequest>& asked) : reply_(std::move(reply)), asked_(asked) {}
    // Makes the command line build the request for a strong model, which has its own prompt form.
    bool strong() const override { return true; }
    ChatReply answer(const ChatRequest& request) override {
        asked_ = request;
        return reply_;
    }

private:
    std::string reply_;
    std::optional<ChatRequest>& asked_;
};

// The status starts at -1, a value none of the tests expect, so a result that was never filled in
// cannot pass for success.
struct Outcome {
    int status = -1;
    std::string out, err;
};

class AssistantCLITest : public ::testing::Test {
protected:
    AssistantCLITest() {
        // Returns three readings and two verdicts, with no battery among them. The battery
        // question below depends on that gap.
        services.measure = [this](const std::optional<std::vector<std::string>>& busy) {
            measuredBusy = busy;
            return AssistantCLI::Machine{{"CPU: 12.0%", "메모리: 40.0% (6 GB / 16 GB, 압력 보통)", "발열: 보통"},
                                         {"CPU 여유 있음", "메모리 넉넉함"}};
        };
        services.ownEngine = [this](BYOProvider provider, const std::string& model) -> std::unique_ptr<ChatEngine> {
            // Stays empty as long as no engine is requested, which is how tests prove that an
            // option led to none.
            chosen = {provider, model};
            return std::make_unique<FakeEngine>("햇빛이 공기에 흩어져서 그래.", asked);
        };
        services.now = [] { return 1'750'000'000.0; };
        // A constant elapsed time gives the fixed "0.00초" in the output.
        services.elapsed = [] { return 0.0; };
    }

    Outcome run(std::vector<std::string> args) {
        // The first argument is the program's name, as in main, so the options begin at position
        // 1.
        args.insert(args.begin(), "Kettlemoor");
        std::ostringstream out, err;
        Outcome result;
        result.status = AssistantCLI::run(Arguments(std::move(args)), out, err, services);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    AssistantCLI::Services services;
    // Empty both when nothing was measured and when measuring was asked for without a list of busy
    // programs.
    std::optional<std::vector<std::string>> measuredBusy;
    std::optional<std::pair<BYOProvider, std::string>> chosen;
    std::optional<ChatRequest> asked;
};

// Two ways to have no question: the option without its text, and other options without it. Both
// give status 2 and leave the standard output empty, so a script reading it gets nothing.
TEST_F(AssistantCLITest, WithoutAQuestionPrintsTheUsage) {
    for (const auto& args : {std::vector<std::string>{"--assistant-ask"}, std::vector<std::string>{"--style", "calm"}}) {
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "사용법: Kettlemoor --assistant-ask \"질문\" [--style friendly|calm|shy|proud|bright|polite] [--nudge] "
                  "[--personal \"a|b\"] [--inbox \"a|b\"] [--previous \"앞 질문\"] [--history \"q1|q2\"] [--busy \"a|b\"] "
                  "[--calendar-on] [--work-hours] [--intent-debug]\n");
    }
}

// Only the intent is printed, with no prompt and no answer. The calculation is marked as having a
// fixed answer and the machine question is not. The order of the options makes no difference.
TEST_F(AssistantCLITest, IntentDebugPrintsOneLine) {
    EXPECT_EQ(run({"--assistant-ask", "3 더하기 4는?", "--intent-debug"}).out, "== 의도: calc (고정 답변)\n");
    const Outcome mac = run({"--intent-debug", "--assistant-ask", "메모리 얼마나 써?"});
    EXPECT_EQ(mac.status, 0);
    EXPECT_EQ(mac.out, "== 의도: mac\n");
}

// The sum is worked out by the app, so the run succeeds with status 0 although no model exists.
// The prompt is still printed in full, and the raw section says that no model was used.
TEST_F(AssistantCLITest, ArithmeticIsAnsweredByTheFixedRule) {
    const Outcome result = run({"--assistant-ask", "3 더하기 4는?"});
    // The persona the command line uses when no style is given; the expected instructions are
    // built from it rather than copied as text.
    const tessel::Persona persona{"마를로", tessel::PersonaStyle::friendly, {}};
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "== 의도: calc (고정 답변)\n"
                          "== 엔진: " + noModel + "\n== 지시문\n" +
                              AssistantPrompt::instructions(persona, false, tessel::Language::korean) +
                              "\n== 프롬프트\n"
                              "[계산 결과] (앱이 계산한 정확한 값)\n3 + 4 = 7\n\n"
                              "[답 예시] (예시의 이름과 숫자는 지어낸 거라 답에 쓰지 마)\n"
                              "자료: 12 × 30 = 360 / 질문: 12 곱하기 30은? / 답: 360이야.\n\n"
                              "[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해.\n\n"
                              "[사용자 질문]\n3 더하기 4는?\n"
                              "== 원문 (0.00초)\n(고정 답변, 모델 안 씀)\n"
                              "== 화면\n3 + 4 = 7이야.\n");
    EXPECT_EQ(measuredBusy, std::nullopt);
}

// The missing model gives status 1, but the answer is still useful: the verdict "메모리 넉넉함" becomes
// the polite "메모리 넉넉해요", followed by the reading.
TEST_F(AssistantCLITest, AMachineQuestionFallsBackToTheMachinesOwnNumbers) {
    const Outcome result = run({"--assistant-ask", "메모리 얼마나 써?", "--style", "polite", "--busy", "code|firefox"});
    EXPECT_EQ(result.status, 1);
    // The section holds the memory line alone. The processor and heat readings were measured too
    // but do not belong to the question.
    EXPECT_NE(result.out.find("[상태 해석]\n메모리 넉넉해요\n\n[지금 컴퓨터 상태]\n메모리: 40.0% (6 GB / 16 GB, 압력 보통)\n\n"),
              std::string::npos);
    EXPECT_TRUE(result.out.ends_with("== 오류: " + noModel + "\n== 기본 답변\n메모리 넉넉해요. 메모리: 40.0% (6 GB / 16 GB, 압력 보통).\n"))
        << result.out;
    // The list is split at the bar and handed to the measuring hook in the order given.
    EXPECT_EQ(measuredBusy, (std::vector<std::string>{"code", "firefox"}));

    // This machine has no battery: the answer says so instead of inventing a reading.
    const Outcome battery = run({"--assistant-ask", "배터리 얼마나 남았어?"});
    // With no reading to show, the whole section is left out rather than printed empty. No style
    // is given here, so the reply is in the friendly form.
    EXPECT_EQ(battery.out.find("[지금 컴퓨터 상태]"), std::string::npos);
    EXPECT_TRUE(battery.out.ends_with("== 기본 답변\n이 컴퓨터에서는 배터리 정보를 읽을 수 없어.\n")) << battery.out;
}

// A line reads as time, kind, sender and text. The second line only reports that mail has no
// permission, so it is not counted and the reply speaks of one message.
TEST_F(AssistantCLITest, AnInboxQuestionIsAnsweredFromTheGivenLines) {
    const Outcome result = run({"--assistant-ask", "문자 온 거 있어?", "--inbox", "14:05 문자 엄마: 밥 먹었어?|메일: 권한 없음"});
    EXPECT_TRUE(result.out.ends_with("최근 받은 문자는 이거 하나야. 엄마한테서 14:05에 왔어: 밥 먹었어?\n")) << result.out;

    // Lines given with a question about something else are not read as an inbox.
    const Outcome other = run({"--assistant-ask", "메모리 얼마나 써?", "--inbox", "14:05 문자 엄마: 밥 먹었어?"});
    EXPECT_EQ(other.out.find("엄마"), std::string::npos);
}

// Follows the options into the request: the empty piece in "a||b" is dropped, the previous
// question goes last, and earlier questions have no replies. Giving personal lines marks both
// calendar and reminders as linked.
TEST_F(AssistantCLITest, OwnEngineGetsTheStrongRequestBuiltFromTheOptions) {
    const Outcome result = run({"--assistant-ask", "하늘은 왜 파래?", "--engine", "gemini-cli", "--history", "a||b", "--previous",
                            "c", "--personal", "14:00 회의"});
    EXPECT_EQ(result.status, 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, std::make_pair(BYOProvider::gemini, std::string("gemini-3.8-flash")));
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->strong);
    EXPECT_EQ(asked->maxCharacters, 420);
    EXPECT_EQ(asked->history, (std::vector<ChatTurn>{{"a", ""}, {"b", ""}, {"c", ""}}));
    EXPECT_TRUE(asked->calendarLinked && asked->remindersLinked);
    EXPECT_NE(result.out.find("== 영어 경유: 영어로 답을 얻은 뒤 캐릭터 말투로 옮김\n== 엔진: " + noModel + "\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n== 엔진: 내 AI 연결 Gemini CLI\n== 프롬프트(강한 모델)\n[지금]\n"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with("== 원문 (0.00초)\n햇빛이 공기에 흩어져서 그래.\n== 화면\n햇빛이 공기에 흩어져서 그래.\n"));

    // Emptied so that the last check sees only the second run. Engine names are matched by case:
    // "GEMINI" selects nothing, and the run ends with the missing model's status 1.
    chosen.reset();
    EXPECT_EQ(run({"--assistant-ask", "하늘은 왜 파래?", "--engine", "GEMINI"}).status, 1);
    EXPECT_FALSE(chosen);
}

TEST_F(AssistantCLITest, AMissingAIProgramIsReportedWithTheOfflineAnswer) {
    // Replaces the fixture's fake by the real engine class, pointed at a path that does not exist.
    // The error therefore comes from the engine's own lookup, and no program is started.
    services.ownEngine = [](BYOProvider provider, const std::string& model) -> std::unique_ptr<ChatEngine> {
        auto engine = std::make_unique<BYOEngine>(provider, BYOSettings::Method::cli, model);
        engine->program = "/nonexistent/claude";
        return engine;
    };
    const Outcome result = run({"--assistant-ask", "하늘은 왜 파래?", "--engine", "claude"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.ends_with("== 오류: Claude 프로그램을 찾지 못했어요. 설치한 뒤 다시 해 주세요.\n== 기본 답변\n"
                                     "그건 이 컴퓨터 안에서는 답하기 어려워. 비서 설정의 'AI 엔진'에서 내 AI를 연결하면 더 잘 답해 "
                                     "줄게.\n"))
        << result.out;
}

// A nudge does not go to the user's own AI even when one is named: the hook is never called and
// the run ends with the on-device model's error, without an offline answer.
TEST_F(AssistantCLITest, NudgeReportsTheMissingModelPlainly) {
    const Outcome result = run({"--assistant-ask", "배터리 10%", "--nudge", "--engine", "claude"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.ends_with("== 오류: no on-device language model on this system\n"));
    EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace kettlemoor
