/*
 * Drives AgentLoop through whole runs without a network: FakeHttps serves queued replies and
 * records the requests, RecordingHost stands in for the tools, and the clock moves only when a
 * test moves it. The fixture's run() builds a new loop over this shared state and returns its
 * LoopStop, so replies have to be queued before it is called. Requests, events and host calls pile
 * up from run to run, which is why tests with several cases clear what they count. Two tests go
 * past the fixture's run() and check the static parse() and note() directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "Kettlemoor/Assistant/Engines/FakeHttps.hpp"
#include "Kettlemoor/Agent/Loop/AgentLoop.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using fakes::FakeHttps;

// The tools differ only in name, which is what decides whether the loop passes a call to the host
// or refuses it.
AgentTool tool(std::string name) {
    return {std::move(name), "찾기", {{"type", "object"}, {"properties", {{"query", {{"type", "string"}}}}}}, ToolKind::personal};
}

// Executes every call it gets with an answer naming the tool, unless told otherwise.
struct RecordingHost : ToolHost {
    std::vector<ToolCall> calls;
    // The default gives a text and no stop, so the run goes on. Tests replace it to move the
    // clock, cancel the loop or stop the run from inside a call.
    std::function<ToolOutcome(const ToolCall&)> answer = [](const ToolCall& call) {
        return ToolOutcome{"결과 " + call.name, std::nullopt};
    };

    ToolOutcome run(const ToolCall& call) override {
        // Logged before answering, so a call that cancels or stops the run is still counted.
        calls.push_back(call);
        return answer(call);
    }
};

// A Claude reply: the text first, then one tool_use block per call.
json claudeReply(const std::string& text, const std::vector<ToolCall>& calls = {}) {
    // Started as an explicit array so that a reply with neither text nor calls carries an empty
    // list instead of null, which would be a different case for the loop.
    json content = json::array();
    if (!text.empty()) content.push_back({{"type", "text"}, {"text", text}});
    for (const auto& call : calls)
        content.push_back({{"type", "tool_use"}, {"id", call.id}, {"name", call.name}, {"input", call.input}});
    return {{"content", content}};
}

// A loop over canned replies, one per request, with a clock the test moves.
struct AgentLoopTest : testing::Test {
    FakeHttps https;
    // These two are references into https, so https must stay declared above them: members are
    // initialised in declaration order.
    std::deque<platform::HttpsResult>& replies = https.answers;
    std::vector<platform::HttpsRequest>& requests = https.requests;
    RecordingHost host;
    std::vector<LoopEvent> events;
    std::chrono::system_clock::time_point clock;
    std::vector<AgentTool> tools = {tool("search"), tool("read"), tool("open")};
    // 40 tool calls and 900 seconds. run() hands over the values it finds, so a test changes them
    // before calling it.
    LoopLimits limits{40, 900};
    // Held by the fixture and not by run(), so that a host answer or a transport can reach
    // cancel() while the run is under way.
    std::unique_ptr<AgentLoop> loop;

    // A copy that a test may wrap before run(), for instance to cancel in the middle of a request.
    platform::HttpsTransport transport = https.transport();

    void reply(const json& body) { https.reply(body); }

    LoopStop run(BYOProvider provider, const std::string& prompt = "항공권 찾아 줘") {
        // A new loop for each run, so a cancel or a used-up budget from an earlier case does not
        // carry over. The pointer is set before run() starts, which lets callbacks use it.
        loop.reset(new AgentLoop{.client = BYOAPIClient(provider, "sk-test", transport, [](double) {}),
                                 .model = "m-1",
                                 .system = "규칙",
                                 .tools = tools,
                                 .host = host,
                                 .limits = limits,
                                 .now = [this] { return clock; },
                                 .onEvent = [this](const LoopEvent& event) { events.push_back(event); }});
        return loop->run(prompt);
    }

    json body(std::size_t index) const { return https.body(index); }

    // Compared with the number of host calls to show that a call beyond the budget leaves no
    // event.
    std::size_t toolEvents() const {
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [](const LoopEvent& event) {
            return std::holds_alternative<LoopEvent::Tool>(event.value);
        }));
    }
};

// No reply is queued and the stop is ignored, since only the first request matters here. The byte
// 0xff cannot occur in valid UTF-8, and json::dump throws on such text by default, so it has to
// become U+FFFD before the body is written.
TEST_F(AgentLoopTest, TheFirstRequestIsEachProvidersOwnForm) {
    struct Case { BYOProvider provider; std::string url; json body; };
    // One-item lists are spelled json::array, because nested braces alone could be read as an
    // object or as a copy. With store set to false the OpenAI service keeps no state, so the
    // encrypted reasoning is requested in order to be sent back on the next turn.
    const Case cases[] = {
        {BYOProvider::claude, "https://api.anthropic.com/v1/messages",
         {{"model", "m-1"}, {"max_tokens", 4000}, {"system", "규칙"}, {"tools", AgentTools::claude(tools)},
          {"messages", json::array({{{"role", "user"}, {"content", "일정\uFFFD"}}})}}},
        {BYOProvider::chatgpt, "https://api.openai.com/v1/responses",
         {{"model", "m-1"}, {"instructions", "규칙"}, {"tools", AgentTools::openAI(tools)},
          {"input", json::array({{{"role", "user"}, {"content", "일정\uFFFD"}}})}, {"store", false},
          {"include", json::array({"reasoning.encrypted_content"})}}},
        {BYOProvider::gemini, "https://generativelanguage.googleapis.com" + BYOAPIClient::generatePath("m-1"),
         {{"systemInstruction", {{"parts", json::array({{{"text", "규칙"}}})}}}, {"tools", AgentTools::gemini(tools)},
          {"contents", json::array({{{"role", "user"}, {"parts", json::array({{{"text", "일정\uFFFD"}}})}}})}}},
    };
    for (const auto& c : cases) {
        requests.clear();
        // An invalid byte in the prompt is sent replaced rather than failing the run.
        run(c.provider, "일정\xff");
        ASSERT_FALSE(requests.empty()) << displayName(c.provider);
        const auto& request = requests.front();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.timeoutSeconds, 90);
        EXPECT_EQ(body(0), c.body) << displayName(c.provider);
    }
}

// The three providers play the same scene: a text with two calls, then a closing text. The second
// request must repeat the user's message, return the model's turn and add both results together.
TEST_F(AgentLoopTest, ATurnOfTextAndTwoCallsIsAnsweredInOneBatchInEachDialect) {
    struct Case {
        BYOProvider provider;
        const char* conversation;
        json first, last;
        std::vector<std::string> ids;
        // The conversation the second request carries after the user's message.
        json sentBack;
    };
    const json claudeFirst = claudeReply("찾아볼게요", {{"tu_1", "search", {{"query", "항공권"}}}, {"tu_2", "read", {{"id", "7"}}}});
    // The whole output goes back, reasoning item included, and not just the calls.
    const json openAIOutput = json::array({
        {{"type", "reasoning"}, {"id", "rs_1"}, {"encrypted_content", "xyz"}},
        {{"type", "message"}, {"content", json::array({{{"type", "output_text"}, {"text", "찾아볼게요"}}})}},
        {{"type", "function_call"}, {"call_id", "c1"}, {"name", "search"}, {"arguments", R"({"query":"항공권"})"}},
        {{"type", "function_call"}, {"call_id", "c2"}, {"name", "read"}, {"arguments", R"({"id":"7"})"}},
    });
    // These calls have no id, so the loop makes one from the name and the position among the
    // calls. The text part is not counted, which gives search#0 and read#1. The reply also lacks a
    // role, yet the turn must go back marked as "model".
    const json geminiParts = json::array({
        {{"text", "찾아볼게요"}},
        {{"functionCall", {{"name", "search"}, {"args", {{"query", "항공권"}}}}}},
        {{"functionCall", {{"name", "read"}, {"args", {{"id", "7"}}}}}},
    });
    // Here the results are top-level items that follow the output and are paired by call_id,
    // without a message around them as in the other two dialects.
    json openAISentBack = openAIOutput;
    openAISentBack.push_back({{"type", "function_call_output"}, {"call_id", "c1"}, {"output", "결과 search"}});
    openAISentBack.push_back({{"type", "function_call_output"}, {"call_id", "c2"}, {"output", "결과 read"}});
    const Case cases[] = {
        {BYOProvider::claude, "messages", claudeFirst, claudeReply("다 했어요"), {"tu_1", "tu_2"},
         json::array({{{"role", "assistant"}, {"content", claudeFirst["content"]}},
                      {{"role", "user"},
                       {"content", json::array({{{"type", "tool_result"}, {"tool_use_id", "tu_1"}, {"content", "결과 search"}},
                                                {{"type", "tool_result"}, {"tool_use_id", "tu_2"}, {"content", "결과 read"}}})}}})},
        {BYOProvider::chatgpt, "input", {{"output", openAIOutput}},
         {{"output", json::array({{{"type", "message"}, {"content", json::array({{{"type", "output_text"}, {"text", "다 했어요"}}})}}})}},
         {"c1", "c2"}, openAISentBack},
        {BYOProvider::gemini, "contents", {{"candidates", json::array({{{"content", {{"parts", geminiParts}}}}})}},
         {{"candidates", json::array({{{"content", {{"role", "model"}, {"parts", json::array({{{"text", "다 했어요"}}})}}}}})}},
         {"search#0", "read#1"},
         json::array({{{"role", "model"}, {"parts", geminiParts}},
                      {{"role", "user"},
                       {"parts", json::array({{{"functionResponse", {{"name", "search"}, {"response", {{"result", "결과 search"}}}}}},
                                              {{"functionResponse", {{"name", "read"}, {"response", {{"result", "결과 read"}}}}}}})}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(displayName(c.provider));
        requests.clear();
        events.clear();
        host.calls.clear();
        reply(c.first);
        reply(c.last);
        EXPECT_EQ(run(c.provider), LoopStop::finished("다 했어요"));
        // The read call has an empty note because its input holds only an id. The closing text
        // arrives in the stop and not as a say event.
        EXPECT_EQ(events, (std::vector<LoopEvent>{LoopEvent::thinking(), LoopEvent::say("찾아볼게요"),
                                                  LoopEvent::tool("search", "항공권"), LoopEvent::tool("read", ""),
                                                  LoopEvent::thinking()}));
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[0].id, c.ids[0]);
        EXPECT_EQ(host.calls[1].id, c.ids[1]);
        EXPECT_EQ(host.calls[0].input, (json{{"query", "항공권"}}));
        EXPECT_EQ(host.calls[1].input, (json{{"id", "7"}}));
        ASSERT_EQ(requests.size(), 2u);
        // Starts from the user's message as the first request sent it, so the comparison also
        // proves that it is repeated unchanged.
        json expected = json::array({body(0)[c.conversation][0]});
        for (const auto& item : c.sentBack) expected.push_back(item);
        EXPECT_EQ(body(1)[c.conversation], expected);
    }
}

// The text is trimmed before it becomes the stop. With nothing in the reply the run fails instead
// of finishing with an empty answer.
TEST_F(AgentLoopTest, AReplyWithoutCallsEndsTheRun) {
    struct Case { json reply; LoopStop stop; };
    const Case cases[] = {
        {claudeReply("  내일 비 와요 "), LoopStop::finished("내일 비 와요")},
        {claudeReply(""), LoopStop::failed("답을 만들지 못했어요.")},
    };
    for (const auto& c : cases) {
        events.clear();
        reply(c.reply);
        EXPECT_EQ(run(BYOProvider::claude), c.stop) << c.reply.dump();
        EXPECT_EQ(events, std::vector<LoopEvent>{LoopEvent::thinking()}) << "no say event";
    }
    EXPECT_TRUE(host.calls.empty());
}

// A missing input, a string, broken JSON and an array all turn into an empty object, while the id
// and name are kept, so the call can still be answered.
TEST_F(AgentLoopTest, CallsAndTheirInputsAreReadLeniently) {
    struct Case { BYOProvider provider; json reply; std::vector<ToolCall> calls; };
    // In the first Gemini case a text stands between two calls of the same tool, and the second is
    // still search#1. The last case has content without parts, which counts as a turn without
    // calls, whereas a candidate with no content at all is rejected.
    const Case cases[] = {
        {BYOProvider::claude,
         {{"content", json::array({{{"type", "tool_use"}, {"id", "a"}, {"name", "search"}},
                                   {{"type", "tool_use"}, {"id", "b"}, {"name", "read"}, {"input", "x"}}})}},
         {{"a", "search", json::object()}, {"b", "read", json::object()}}},
        {BYOProvider::chatgpt,
         {{"output", json::array({{{"type", "function_call"}, {"call_id", "a"}, {"name", "search"}, {"arguments", "{not json"}},
                                  {{"type", "function_call"}, {"call_id", "b"}, {"name", "read"}, {"arguments", "[1]"}},
                                  {{"type", "function_call"}, {"call_id", "c"}, {"name", "open"}}})}},
         {{"a", "search", json::object()}, {"b", "read", json::object()}, {"c", "open", json::object()}}},
        {BYOProvider::gemini,
         {{"candidates", json::array({{{"content", {{"parts", json::array({{{"functionCall", {{"name", "search"}}}},
                                                                           {{"text", "사이"}},
                                                                           {{"functionCall", {{"name", "search"}, {"args", {{"query", "b"}}}}}}})}}}}})}},
         {{"search#0", "search", json::object()}, {"search#1", "search", {{"query", "b"}}}}},
        {BYOProvider::gemini, {{"candidates", json::array({{{"content", {{"role", "model"}}}}})}}, {}},
    };
    for (const auto& c : cases) {
        const auto turn = AgentLoop::parse(c.provider, c.reply.dump());
        // Must be asserted first, because a reply that cannot be read gives an empty result and
        // the lines below dereference it.
        ASSERT_TRUE(turn) << c.reply.dump();
        ASSERT_EQ(turn->calls.size(), c.calls.size()) << c.reply.dump();
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(turn->calls[i].id, c.calls[i].id);
            EXPECT_EQ(turn->calls[i].name, c.calls[i].name);
            EXPECT_EQ(turn->calls[i].input, c.calls[i].input) << c.reply.dump();
        }
    }
}

// These bodies come with status 200 but lack the provider's list or hold something else in its
// place. One stray element is enough: the 3 after a good text block fails the whole turn.
TEST_F(AgentLoopTest, AReplyWithoutItsMemberFailsTheRunWithoutAnotherTry) {
    struct Case { BYOProvider provider; std::string body; };
    const Case cases[] = {
        {BYOProvider::claude, "not json"},
        {BYOProvider::claude, "[]"},
        {BYOProvider::claude, R"({"id":"msg_1"})"},
        {BYOProvider::claude, R"({"content":"다 했어요"})"},
        {BYOProvider::claude, R"({"content":[{"type":"text","text":"다 했어요"}, 3]})"},
        {BYOProvider::chatgpt, R"({"output":{"type":"message"}})"},
        {BYOProvider::gemini, R"({"candidates":[]})"},
        {BYOProvider::gemini, R"({"candidates":[{"finishReason":"SAFETY"}]})"},
        {BYOProvider::gemini, R"({"candidates":[{"content":"다 했어요"}]})"},
    };
    for (const auto& c : cases) {
        requests.clear();
        // A good reply waits behind the bad one, so a second try would show up as a finished run
        // and two requests. Assigning the queue also drops what the previous case left in it.
        replies = {platform::HttpsResponse{200, {}, c.body}, platform::HttpsResponse{200, {}, claudeReply("다 했어요").dump()}};
        EXPECT_EQ(run(c.provider), LoopStop::failed("답을 만들지 못했어요.")) << c.body;
        EXPECT_EQ(requests.size(), 1u) << c.body;
    }
}

// The expected messages are built by BYOAPIClient and ChatError themselves, so this pins that the
// loop passes them on unchanged, not how they are worded.
TEST_F(AgentLoopTest, AFailedRequestEndsTheRunWithTheClientsMessage) {
    struct Case { platform::HttpsResult result; std::string message; };
    const Case cases[] = {
        {platform::HttpsResponse{401, {}, "{}"}, BYOAPIClient::failure(BYOProvider::chatgpt, 401, "{}").message()},
        {platform::HttpsFailure::timedOut, BYOAPIClient::tooSlow(BYOProvider::chatgpt).message()},
        {platform::HttpsFailure::network, ChatError{ChatError::Kind::network, {}}.message()},
    };
    for (const auto& c : cases) {
        events.clear();
        replies = {c.result};
        EXPECT_EQ(run(BYOProvider::chatgpt), LoopStop::failed(c.message));
        EXPECT_EQ(events, std::vector<LoopEvent>{LoopEvent::thinking()});
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AgentLoopTest, TheStepBudgetCountsCallsAcrossTurns) {
    // run and requests are the expected numbers of host calls and of requests sent.
    struct Case { std::int64_t steps; int turns, callsPerTurn; std::size_t run; std::size_t requests; };
    const Case cases[] = {
        {40, 41, 1, 40, 41},  // the 41st call ends the run before its tool event
        {3, 2, 2, 3, 2},      // the budget runs out in the middle of a turn
    };
    // With 3 steps and two calls per turn, the first turn uses two steps, the second turn uses the
    // last one, and its other call ends the run: three host calls after two requests.
    for (const auto& c : cases) {
        requests.clear();
        events.clear();
        host.calls.clear();
        limits.steps = c.steps;
        for (int turn = 0; turn < c.turns; ++turn) {
            std::vector<ToolCall> calls;
            // The ids are t0, t1, t10, t11 and so on, distinct as long as a turn has at most ten
            // calls.
            for (int i = 0; i < c.callsPerTurn; ++i) calls.push_back({"t" + std::to_string(turn * 10 + i), "search", {}});
            reply(claudeReply("", calls));
        }
        EXPECT_EQ(run(BYOProvider::claude), LoopStop::budget());
        EXPECT_EQ(host.calls.size(), c.run);
        EXPECT_EQ(toolEvents(), c.run);
        EXPECT_EQ(requests.size(), c.requests);
    }
}

TEST_F(AgentLoopTest, TheTimeBudgetIsCheckedBeforeEveryCall) {
    struct Case { std::string slowCall; std::chrono::system_clock::duration taken; LoopStop stop; std::size_t run, requests; };
    const Case cases[] = {
        {"1", 900s, LoopStop::finished("다 했어요"), 2, 2},  // exactly at the deadline is still in time
        {"1", 901s, LoopStop::budget(), 1, 1},
        {"2", 901s, LoopStop::budget(), 2, 1},
    };
    // If call 1 takes 901 seconds, call 2 is not started: one host call, one request. If call 2 is
    // the slow one, both have run and the check before the next request ends the run, so the
    // results are not sent.
    for (const auto& c : cases) {
        requests.clear();
        host.calls.clear();
        clock = {};
        host.answer = [&](const ToolCall& call) {
            // Time passes only inside the chosen call, as if the tool itself were slow.
            if (call.id == c.slowCall) clock += c.taken;
            return ToolOutcome{"결과 " + call.name, std::nullopt};
        };
        reply(claudeReply("", {{"1", "search", {}}, {"2", "read", {}}}));
        reply(claudeReply("다 했어요"));
        EXPECT_EQ(run(BYOProvider::claude), c.stop) << c.slowCall << " " << c.taken.count();
        EXPECT_EQ(host.calls.size(), c.run);
        EXPECT_EQ(requests.size(), c.requests);
        // A case that ends on the budget leaves its closing reply queued, and the next case would
        // receive it as its first reply.
        replies.clear();
    }
}

// The refused call uses up the only step, so the search on the next turn ends the run. If refusals
// were free, that search would reach the host and the calls would not be empty.
TEST_F(AgentLoopTest, AToolNotOfferedIsRefusedWithoutTheHostAndCountsAsAStep) {
    limits.steps = 1;
    reply(claudeReply("", {{"x", "format_disk", {{"type", "all"}}}}));
    reply(claudeReply("", {{"y", "search", {}}}));
    EXPECT_EQ(run(BYOProvider::claude), LoopStop::budget());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(events, (std::vector<LoopEvent>{LoopEvent::thinking(), LoopEvent::tool("format_disk", "all"),
                                              LoopEvent::thinking()}));
    ASSERT_EQ(requests.size(), 2u);
    // The refusal goes back as an ordinary result under the call's id, because Claude expects a
    // tool_result for each tool_use.
    EXPECT_EQ(body(1)["messages"].back(),
              (json{{"role", "user"},
                    {"content", json::array({{{"type", "tool_result"}, {"tool_use_id", "x"},
                                              {"content", "이번 일에서 쓸 수 없는 도구예요: format_disk"}}})}}));
}

// The cancel comes while call 1 is running. That call completes, but call 2 of the same turn is
// not started.
TEST_F(AgentLoopTest, ACancelEndsTheRunBeforeItsNextCall) {
    reply(claudeReply("", {{"1", "search", {}}, {"2", "read", {}}}));
    reply(claudeReply("다 했어요"));
    host.answer = [this](const ToolCall&) {
        loop->cancel();
        return ToolOutcome{"결과", std::nullopt};
    };
    EXPECT_EQ(run(BYOProvider::claude), LoopStop::cancelled());
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(requests.size(), 1u) << "the turn's results are never sent";
}

TEST_F(AgentLoopTest, ACancelWhileTheModelAnswersWinsOverItsAnswer) {
    reply(claudeReply("다 했어요"));
    // canned holds a copy of the old transport, made before the assignment. Calling the member
    // from inside the lambda would make it call itself without end. The good reply is still
    // delivered, which shows that the cancel is checked after the request too.
    transport = [this, canned = transport](const platform::HttpsRequest& request) {
        loop->cancel();
        return canned(request);
    };
    EXPECT_EQ(run(BYOProvider::claude), LoopStop::cancelled());
}

// The stop comes from the second of three calls, so the third is not run, the first result is not
// sent back and the queued reply goes unused.
TEST_F(AgentLoopTest, AStopFromAToolEndsTheRunAtOnce) {
    reply(claudeReply("", {{"1", "search", {}}, {"2", "read", {}}, {"3", "open", {}}}));
    reply(claudeReply("다 했어요"));
    const LoopStop asked = LoopStop::asked("언제요?", {"내일", "모레"});
    host.answer = [&](const ToolCall& call) {
        // The explicit optional gives both branches a common type, which a plain LoopStop and
        // nullopt would not have.
        return ToolOutcome{"", call.name == "read" ? std::optional(asked) : std::nullopt};
    };
    EXPECT_EQ(run(BYOProvider::claude), asked);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(toolEvents(), 2u);
    EXPECT_EQ(requests.size(), 1u);
}

TEST(AgentLoopNote, TheNoteIsTheSiteElseTheFirstMainValue) {
    // Fifty syllables of three bytes each in UTF-8. A cut after 40 bytes would fall inside the
    // fourteenth, since 13 syllables take 39.
    const std::string fifty = "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아";
    struct Case { json input; std::string note; };
    // A url that is a string wins even when empty, so that case gives no note although a query is
    // there, while a numeric url is passed over. The host is lowercased, and a mailto address,
    // which has none, is shown as it stands. An empty query gives way to text, and name goes
    // before type. The keys id and value give no note.
    const Case cases[] = {
        {{{"url", "https://www.Coupang.com/np/search?q=1"}, {"query", "q"}}, "www.coupang.com"},
        {{{"url", "mailto:a@b.kr"}}, "mailto:a@b.kr"},
        {{{"url", fifty}}, tessel::text::prefix(fifty, 40)},
        {{{"url", ""}, {"query", "항공권"}}, ""},
        {{{"url", 5}, {"query", "항공권"}}, "항공권"},
        {{{"query", ""}, {"text", "안녕"}}, "안녕"},
        {{{"type", "mail_send"}, {"name", "지연"}}, "지연"},
        {{{"direction", "down"}}, "down"},
        {{{"query", fifty}}, tessel::text::prefix(fifty, 40)},
        {{{"id", "7"}, {"value", "x"}}, ""},
        {json::object(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentLoop::note(c.input), c.note) << c.input.dump();
}

}  // namespace
}  // namespace kettlemoor
