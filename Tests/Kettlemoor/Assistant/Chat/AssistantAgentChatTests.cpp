/*
 * Checks how the chat model shares its work between the acting agent and the answering engine. A
 * question goes to the agent when it is on and either claims the task or is waiting for an answer;
 * if the agent declines, the engine is asked. The fakes record what reached them and can hold an
 * answer back, so the tests can look at the model while it is thinking. Messages are what the user
 * sees, while turns are the shorter record passed on as history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Prompt/ChatFixture.hpp"

namespace kettlemoor {
namespace {

using Role = ChatMessage::Role;
constexpr std::string_view agentHint =
    "비서 설정에서 '비서가 행동하기'를 켜면 메일·일정·쇼핑·항공권을 대신 준비해 줄 수 있어요.";

ChatMessage agentLine(std::string text) { return ChatMessage::fresh(Role::character, std::move(text)); }

// An agent question with three contacts at positions 0 to 2. The first two share a name and differ
// only by address, so a name alone would not tell which was picked.
ChatMessage askingWhom() {
    ChatMessage message = agentLine("누구에게 보낼까요?");
    message.contactChoices = {"김하나 <hana@example.com>", "김하나 <hana@work.example>", "이두리 <duri@example.com>"};
    return message;
}

struct AgentChat : ::testing::Test, testing::ChatFixture {
    // Asks and then lets the queue run dry, so an answer that is not held has arrived by the time
    // this returns.
    void send(std::string_view text) {
        model.send(text, monitor);
        queue.runPending();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& message : model.messages.get()) all.push_back(message.text);
        return all;
    }
    // Only the messages that carry a card, in the order shown; a message without one leaves no gap
    // in the list.
    std::vector<std::string> proposals() const {
        std::vector<std::string> all;
        for (const auto& message : model.messages.get()) {
            if (message.proposal) all.push_back(*message.proposal);
        }
        return all;
    }
};

TEST_F(AgentChat, TheAgentTakesItsTasksAndTheEngineIsNotAsked) {
    agent.active = true;
    agent.wants = true;
    // A notice comes before the character's line, so taking simply the first message as the turn's
    // reply would record the wrong text.
    agent.answer = std::vector<ChatMessage>{ChatMessage::fresh(Role::notice, "카드를 만들었어요"), agentLine("메일을 준비했어요.")};
    send("내일 회의 메일 보내줘");
    EXPECT_TRUE(own->asked.empty());
    EXPECT_EQ(agent.handled, std::vector<std::string>{"내일 회의 메일 보내줘"});
    EXPECT_EQ(texts(), (std::vector<std::string>{"내일 회의 메일 보내줘", "카드를 만들었어요", "메일을 준비했어요."}));
    ASSERT_EQ(model.turns().size(), 1u);
    EXPECT_EQ(model.turns().back().reply, "메일을 준비했어요.") << "the first character message is recorded";
    EXPECT_FALSE(model.thinking.get());
    EXPECT_FALSE(model.agentFollowUp());

    send("고마워");
    ASSERT_EQ(agent.histories.size(), 2u);
    // The history holds the one finished exchange. The question being asked is not in it.
    EXPECT_EQ(agent.histories.back().size(), 1u) << "the agent sees the recent turns";
}

// Off and unwanted must keep the question from the agent entirely. Declining is different: the
// agent is asked once, gives nothing, and the engine answers in its place.
TEST_F(AgentChat, TheEngineAnswersWhenTheAgentIsOffUnwantedOrDeclines) {
    struct Case {
        const char* why;
        bool active;
        bool wants;
        bool declines;
        std::size_t handled;
    };
    const std::vector<Case> cases = {
        {"off", false, true, false, 0},
        {"not its task", true, false, false, 0},
        {"declines", true, true, true, 1},
    };
    for (const auto& c : cases) {
        // The fakes and the model are emptied for each case, or the counts and the history of the
        // one before would leak into the next.
        agent = {};
        own->asked.clear();
        model.clear();
        agent.active = c.active;
        agent.wants = c.wants;
        // An answer lies ready in the first two cases too, so an agent asked by mistake would show
        // its text instead of the engine's. Leaving it unset is what makes the fake decline.
        if (!c.declines) agent.answer = std::vector<ChatMessage>{agentLine("제가 할게요.")};
        send("하늘은 왜 파래?");
        EXPECT_EQ(agent.handled.size(), c.handled) << c.why;
        EXPECT_EQ(own->asked.size(), 1u) << c.why;
        EXPECT_EQ(model.messages.get().back().text, "괜찮아 보여요.") << c.why;
        EXPECT_FALSE(model.thinking.get()) << c.why;
    }
}

// A follow-up opens in two ways: by suggestions on the answer, or by the agent saying it expects
// one. It closes when the next question is sent or the chat is cleared.
TEST_F(AgentChat, AQuestionBackSendsOnlyTheNextQuestionToTheAgent) {
    agent.active = true;
    agent.wants = true;
    ChatMessage back = agentLine("몇 시로 할까요?");
    back.suggestions = {"오전 10시", "오후 3시"};
    agent.answer = std::vector<ChatMessage>{back};
    send("회의 잡아줘");
    EXPECT_TRUE(model.agentFollowUp()) << "suggestions expect an answer";

    // With wants off, only the open follow-up can bring the next question to the agent. The answer
    // set here has no suggestions, so it opens no new one.
    agent.wants = false;
    agent.answer = std::vector<ChatMessage>{agentLine("10시로 잡을게요.")};
    send("오전 10시");
    EXPECT_EQ(agent.handled.size(), 2u) << "the follow-up goes to the agent though it is no task";
    EXPECT_FALSE(model.agentFollowUp());

    send("하늘은 왜 파래?");
    EXPECT_EQ(agent.handled.size(), 2u) << "a follow-up is used once";
    EXPECT_EQ(own->asked.size(), 1u);

    // This answer carries no suggestions, so the follow-up checked below must come from the
    // agent's own word.
    agent.wants = true;
    agent.wantsFollowUp = true;
    agent.answer = std::vector<ChatMessage>{agentLine("누구에게요?")};
    send("메일 보내줘");
    EXPECT_TRUE(model.agentFollowUp()) << "the agent says it expects an answer";
    model.clear();
    EXPECT_FALSE(model.agentFollowUp());
}

// The hint stands right after the user's message and before the reply. That it was shown is
// remembered outside the message list, since clearing the list does not bring it back.
TEST_F(AgentChat, TheAgentHintShowsOnceForActionsWhileTheAgentIsOff) {
    send("알람 맞춰줘");
    ASSERT_GE(model.messages.get().size(), 3u);
    EXPECT_EQ(model.messages.get()[1].role, Role::notice);
    EXPECT_EQ(model.messages.get()[1].text, agentHint);
    EXPECT_EQ(model.messages.get().back().role, Role::character);

    model.clear();
    send("와이파이 꺼줘");
    const auto all = texts();
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string(agentHint)), 0) << "once per run, clearing or not";
}

// The same question that brings the hint in the test above; the only difference is that the agent
// is on.
TEST_F(AgentChat, NoHintForActionsWhileTheAgentIsOn) {
    agent.active = true;
    send("알람 맞춰줘");
    const auto all = texts();
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string(agentHint)), 0);
}

// The agent is never switched on here, yet the pick reaches it: answering an open question does
// not hang on the switch.
TEST_F(AgentChat, PickingAContactAnswersTheAgentWithTheFirstMatchingPosition) {
    model.append(askingWhom());
    // A copy taken before the pick. The model empties the choices of its own message, while this
    // copy keeps them, as a view drawn a moment earlier would.
    const ChatMessage asking = model.messages.get().front();
    agent.chooseAnswer = {agentLine("이두리님께 보낼 카드를 만들었어요."), agentLine("확인해 주세요.")};
    // Keeps the agent's answer back until the test calls it, which leaves the model thinking in
    // between.
    agent.hold = true;
    model.choose(2, asking);
    EXPECT_TRUE(model.thinking.get());
    ASSERT_EQ(model.messages.get().size(), 2u);
    EXPECT_TRUE(model.messages.get().front().contactChoices.empty()) << "the choices disappear";
    EXPECT_EQ(model.messages.get().back().role, Role::user);
    EXPECT_EQ(model.messages.get().back().text, "이두리 <duri@example.com>");

    model.choose(0, asking);
    EXPECT_EQ(agent.chosen, std::vector<int>{2}) << "no second pick while thinking";

    agent.held.front()();
    EXPECT_FALSE(model.thinking.get());
    // The question, the pick and the two agent lines.
    EXPECT_EQ(model.messages.get().size(), 4u);
    ASSERT_EQ(model.turns().size(), 1u);
    // The turn records a neutral phrase in place of the picked text, so the contact's address does
    // not enter it as the user's words.
    EXPECT_EQ(model.turns().back().user, "(연락처에서 한 명을 고름)");
    EXPECT_EQ(model.turns().back().reply, "이두리님께 보낼 카드를 만들었어요.");
}

TEST_F(AgentChat, APickOutsideTheChoicesChangesNothing) {
    model.append(askingWhom());
    const ChatMessage asking = model.messages.get().front();
    // The two positions just outside 0 to 2.
    for (const int index : {-1, 3}) {
        model.choose(index, asking);
        EXPECT_EQ(model.messages.get().size(), 1u) << index;
        EXPECT_FALSE(model.thinking.get()) << index;
    }
    EXPECT_TRUE(agent.chosen.empty());
}

// The flag beside each card picks the introduction: false for one simply waiting, true for one
// left by a task that ran while the user was away. Restoring skips cards already in the list, so
// calling it again adds nothing.
TEST_F(AgentChat, WaitingCardsAreShownOnceEach) {
    agent.waiting = {{"CARD-1", false}, {"CARD-2", true}};
    model.restorePending();
    EXPECT_TRUE(model.messages.get().empty()) << "nothing while the agent is off";

    agent.active = true;
    model.restorePending();
    model.restorePending();
    EXPECT_EQ(proposals(), (std::vector<std::string>{"CARD-1", "CARD-2"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"확인 기다리는 일이에요.", "자리를 비운 사이 맡긴 일이 남긴 카드예요."}));
    EXPECT_EQ(model.messages.get().front().role, Role::character);

    model.clear();
    EXPECT_EQ(proposals(), (std::vector<std::string>{"CARD-1", "CARD-2"})) << "clearing brings the waiting cards back";
    EXPECT_TRUE(model.turns().empty());
}

// The swap keeps the card's position in the list, and an unknown old card leaves every message as
// it was, which the comparison of whole lists shows.
TEST_F(AgentChat, ARetypedCardTakesThePlaceOfTheFirstMessageShowingTheOld) {
    agent.active = true;
    agent.waiting = {{"OLD", false}, {"OTHER", false}};
    model.restorePending();
    model.append(agentLine("메일이에요"));
    model.replaceProposal("OLD", "NEW");
    EXPECT_EQ(proposals(), (std::vector<std::string>{"NEW", "OTHER"}));
    const auto before = model.messages.get();
    model.replaceProposal("MISSING", "X");
    EXPECT_EQ(model.messages.get(), before);
}

// The agent's callback can outlive the model that asked. A second model is used so that it can be
// destroyed while the fixture and its agent live on.
TEST_F(AgentChat, AnAnswerArrivingAfterTheChatIsGoneIsDropped) {
    agent.active = true;
    agent.wants = true;
    agent.hold = true;
    agent.answer = std::vector<ChatMessage>{agentLine("늦은 답")};
    auto gone = std::make_unique<AssistantModel>(services());
    gone->send("메일 보내줘", monitor);
    gone.reset();
    // No queue turn was needed: the fake already holds the callback when send returns.
    agent.held.front()();  // must not touch the destroyed model
    EXPECT_TRUE(model.messages.get().empty());
}

}  // namespace
}  // namespace kettlemoor
