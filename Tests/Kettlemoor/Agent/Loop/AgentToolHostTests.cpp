/*
 * Checks how AgentToolHost answers tool calls: with text for the model, and with a LoopStop when
 * the run has to end. HostFixture stands in for the surroundings by recording what the host
 * submits, returning a preset card state and counting reads of the away flag. Calls to act are
 * first planned and checked against the owner's words, and only those that pass reach the submit
 * callback.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Loop/AgentToolHost.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

struct Submitted {
    AgentAction action;
    Origin origin;
    double wait;
};

// The callbacks capture this, so a fixture must stay where it was built. The host is declared
// last, which means the members its callbacks use already exist when it is constructed.
struct HostFixture {
    std::vector<Submitted> submitted;
    bool away = false;
    int awayReads = 0;
    CardState answer{CardState::Proposed{}};
    AgentToolHost host;

    explicit HostFixture(std::string words)
        : host(std::move(words),
               [this](const AgentAction& a, Origin o, const std::string&, double w) {
                   submitted.push_back({a, o, w});
                   return answer;
               },
               [this] {
                   ++awayReads;
                   return away;
               }) {}

    ToolOutcome call(const std::string& name, json input = json::object()) { return host.run({"1", name, std::move(input)}); }
};

TEST(AgentToolHost, ControlToolsEndTheRun) {
    HostFixture f("a@b.kr 나 c@d.kr 중에 골라");
    struct Case { std::string name; json input; LoopStop stop; };
    // Of the seven choices, the address absent from the owner's words and the empty text are
    // dropped, then the remaining five are cut to four. A blank question gets a default text, and
    // choices that are not an array count as none.
    const Case cases[] = {
        {"finish", json::object(), LoopStop::finished("")},
        {"finish", {{"say", " 다 했어 "}}, LoopStop::finished(" 다 했어 ")},
        {"ask_owner",
         {{"question", "어디로?"}, {"choices", {"a@b.kr", "evil@x.io", "c@d.kr", "", "셋", "넷", "다섯"}}},
         LoopStop::asked("어디로?", {"a@b.kr", "c@d.kr", "셋", "넷"})},
        {"ask_owner", {{"question", "  "}, {"choices", "a"}}, LoopStop::asked("어떻게 할까요?", {})},
        {"handoff", json::object(), LoopStop::handedOff("직접 해 주세요")},
    };
    for (const auto& c : cases) {
        const ToolOutcome outcome = f.call(c.name, c.input);
        EXPECT_EQ(outcome.text, "ok") << c.name;
        EXPECT_EQ(outcome.stop, c.stop) << c.input.dump();
    }
}

TEST(AgentToolHost, ToolsThisHostLacksAnswerWithoutStopping) {
    HostFixture f("부탁");
    struct Case { std::string name; std::string text; };
    const Case cases[] = {
        {"web_click", "이 버전에서는 브라우저를 쓸 수 없어요"},
        {"mail_read", "이 연결에서는 개인 정보를 읽을 수 없어요"},
        {"rm_rf", "그런 도구는 없어요: rm_rf"},
    };
    for (const auto& c : cases) {
        const ToolOutcome outcome = f.call(c.name, {{"ref", "e1"}});
        EXPECT_EQ(outcome.text, c.text);
        // An empty stop lets the run go on, so the model can read the text and try something else.
        EXPECT_FALSE(outcome.stop);
    }
    EXPECT_TRUE(f.submitted.empty());
}

TEST(AgentToolHost, ActsGoThroughSubmitWithOneReadingOfAway) {
    HostFixture f("내 배송지는 서울시 마포구라고 기억해");
    // The value 부산 does not occur in the owner's words, so the host refuses before submitting.
    EXPECT_EQ(f.call("act", {{"type", "memory_add"}, {"memory_key", "배송지"}, {"memory_value", "부산"}}).text,
              "기억하기는 사용자가 직접 말한 내용만 해요");
    EXPECT_EQ(f.call("act", {{"type", "shop_search"}}).text, "행동을 만들 수 없어요. 필요한 것: 다시 한번 자세히 말해 줄래?");
    EXPECT_TRUE(f.submitted.empty());

    f.away = true;
    f.answer = {CardState::Failed{"규칙 위반"}};
    EXPECT_EQ(f.call("act", {{"type", "memory_add"}, {"memory_key", "배송지"}, {"memory_value", "서울시 마포구"}}).text,
              "하지 못했어요: 규칙 위반");
    ASSERT_EQ(f.submitted.size(), 1u);
    EXPECT_EQ(f.submitted[0].origin, Origin::background);
    EXPECT_EQ(f.submitted[0].wait, 0);
    // The two refused calls did not read the flag and the submitted one read it once, so origin
    // and wait come from the same reading and cannot disagree.
    EXPECT_EQ(f.awayReads, 1);

    f.away = false;
    f.answer = {CardState::Cancelled{}};
    // The key "k" is not in the owner's words either, yet the call passes: the value 마포구 is what
    // counts.
    EXPECT_EQ(f.call("act", {{"type", "memory_add"}, {"memory_key", "k"}, {"memory_value", "마포구"}}).text,
              "사용자가 취소했어요. 같은 일을 다시 제안하지 마");
    EXPECT_EQ(f.submitted[1].origin, Origin::chat);
    EXPECT_EQ(f.submitted[1].wait, 600);

    f.host.webRead = true;
    EXPECT_EQ(f.call("act", {{"type", "undo"}, {"action_id", "x"}}).text, "되돌리기는 사용자가 직접 부탁할 때만 해요");
    EXPECT_EQ(f.submitted.size(), 2u);
}

TEST(AgentToolHost, ManyContactsStopTheRunWithAChoice) {
    HostFixture f("지연한테 메일");
    f.host.lookup = [](const std::string&) { return std::vector<std::string>{"a@x.kr", "b@x.kr"}; };
    std::vector<std::string> offered;
    f.host.onContactChoices = [&](const json&, const std::vector<std::string>& choices) { offered = choices; };
    const ToolOutcome outcome = f.call("act", {{"type", "mail_send"}, {"to", {{{"name", "지연"}}}}, {"body", "안녕"}});
    // The stop carries no choices of its own; the addresses travel through onContactChoices
    // instead.
    EXPECT_EQ(outcome.stop, LoopStop::asked("같은 이름이 여러 명이에요. 아래에서 골라 주세요.", {}));
    EXPECT_EQ(offered, (std::vector<std::string>{"지연 <a@x.kr>", "지연 <b@x.kr>"}));
}

}  // namespace
}  // namespace kettlemoor
