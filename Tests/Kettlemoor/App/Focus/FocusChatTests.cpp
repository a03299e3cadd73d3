/*
 * Drives the focus timer through chat text: a request starts the timer, reports a running one or
 * stops it, and the reply comes in the wording that fits the persona's style. FocusRig supplies
 * the center, the clock that wait() moves on and the bubbles said so far, so a test can tell a
 * chat reply from a bubble. The last test goes one level up, where AssistantAnswer passes focus
 * requests to a static hook and leaves others to the engine.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/Focus/FocusRig.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"

using kettlemoor::FocusCenter;

namespace {

tessel::Persona voice(bool polite) { return {"", polite ? tessel::PersonaStyle::polite : tessel::PersonaStyle::shy, {}}; }

}  // namespace

TEST(FocusChat, StopWordsAreFoundInTheLowerCaseBlankFreeText) {
    struct Case {
        const char* request;
        bool stop;
    };
    // Korean words match in either order here (집중 그만할래, 그만 집중하자), but "focus stop" is no stop
    // request although "Stop Focus" is one. With blanks dropped, "집중끝" and "집중 끝" come to the same
    // text.
    const Case cases[] = {
        {"집중 그만할래", true}, {"그만 집중하자", true},   {"집중 끝났어?", true}, {"집중끝", true},
        {"집중 멈춰 줘", true},  {"Stop Focus", true},      {"STOP focus please", true},
        {"집중", false},         {"집중 시작해 줘", false}, {"focus stop", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FocusCenter::isStopRequest(c.request), c.stop) << c.request;
}

TEST(FocusChat, StartAndStopReplies) {
    struct Case {
        bool polite;
        const char* started;
        const char* already;
        const char* stopped;
        const char* idle;
    };
    const Case cases[] = {
        {false, "집중 시작! 다 하면 친구 위의 그만하기를 눌러 줘.", "이미 집중 중이야. 지금 12:05째야.",
         "12분 집중하고 마쳤어.", "지금은 집중하고 있지 않아."},
        {true, "집중 시작! 다 하면 친구 위의 그만하기를 눌러 주세요.", "이미 집중 중이에요. 지금 12:05째예요.",
         "12분 집중하고 마쳤어요.", "지금은 집중하고 있지 않아요."},
    };
    for (const auto& c : cases) {
        // A fresh rig per style, so the second style also begins idle and with no bubbles.
        FocusRig rig;
        auto& center = *rig.center;
        EXPECT_EQ(center.chat("집중 끝", voice(c.polite)), c.idle);
        EXPECT_TRUE(rig.said.empty()) << "a stop while idle says nothing in a bubble";
        EXPECT_EQ(center.chat("집중 시작해 줘", voice(c.polite)), c.started);
        EXPECT_TRUE(center.running());
        // 725 seconds: the clock text reads 12:05, while the stop reply drops the 5 seconds and
        // counts 12 whole minutes.
        rig.wait(12 * 60 + 5);
        EXPECT_EQ(center.chat("집중", voice(c.polite)), c.already);
        const auto session = *center.session();
        EXPECT_EQ(*center.session(), session) << "left alone";
        EXPECT_EQ(center.chat("이제 집중 그만", voice(c.polite)), c.stopped);
        EXPECT_FALSE(center.running());
        EXPECT_EQ(rig.said.size(), 1u) << "the timer's own summary";
    }
}

TEST(FocusChat, ShortSessionStopsWithZeroMinutesAndAPausedClockStaysFrozen) {
    FocusRig rig;
    auto& center = *rig.center;
    center.start();
    rig.wait(30);
    center.pause();
    // These 300 seconds fall in the pause, so the clock stays at 00:30, and 30 seconds make 0
    // whole minutes in the stop reply.
    rig.wait(300);
    EXPECT_EQ(center.chat("집중 모드", voice(false)), "이미 집중 중이야. 지금 00:30째야.");
    EXPECT_EQ(center.chat("stop focus", voice(false)), "0분 집중하고 마쳤어.");
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_EQ(rig.said[0].text, FocusRig::dressed("잠깐 집중했네. 다음엔 조금 더 해 보자."));
}

namespace {

struct SilentEngine final : kettlemoor::ChatEngine {
    bool strong() const override { return false; }
    kettlemoor::ChatReply answer(const kettlemoor::ChatRequest&) override { return std::string("엔진 답"); }
};

}  // namespace

TEST(FocusChat, TheAssistantHandsFocusRequestsToTheTimer) {
    FocusRig rig;
    int handed = 0;
    // The hook is static and captures locals by reference, so it has to be cleared before this
    // test returns; otherwise a later request would call into a dead rig.
    kettlemoor::AssistantAnswer::focus = [&](std::string_view request, const tessel::Persona& persona) {
        ++handed;
        return rig.center->chat(request, persona);
    };
    SilentEngine engine;
    kettlemoor::ChatRequest request;
    request.persona = voice(false);
    request.question = "집중 모드 켜 줘";
    EXPECT_EQ(kettlemoor::AssistantAnswer::make(request, engine).text, "집중 시작! 다 하면 친구 위의 그만하기를 눌러 줘.");
    EXPECT_TRUE(rig.center->running());
    EXPECT_EQ(handed, 1);
    request.question = "오늘 날씨 어때";
    kettlemoor::AssistantAnswer::make(request, engine);
    EXPECT_EQ(handed, 1) << "other requests go to the engine";
    EXPECT_TRUE(rig.center->running());
    kettlemoor::AssistantAnswer::focus = nullptr;
}
