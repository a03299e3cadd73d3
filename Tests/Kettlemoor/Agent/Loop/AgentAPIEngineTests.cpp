/*
 * Runs the engine that asks a model provider for one JSON object, against a fake transport that
 * records requests and plays back prepared replies. For each provider the tests check how the
 * schema is sent and how the object is taken out of the reply. They also cover replies that hold
 * no usable object, a missing key, and the choice of a lighter model for the second reading. All
 * engines of one test share the fixture's transport, so recorded requests are numbered across
 * providers.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Engines/FakeHttps.hpp"
#include "Kettlemoor/Agent/Loop/AgentAPIEngine.hpp"
#include "Support/NestedJson.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using fakes::FakeHttps;

const json schema = json::parse(R"({"type":"object","properties":{"say":{"type":"string"}}})");

struct APIEngineFixture : ::testing::Test {
    FakeHttps https;
    std::optional<std::string> key = "sk-mine";

    AgentAPIEngine engine(BYOProvider provider, std::vector<std::string> listed = {}) {
        // The key is handed over as a callback that reads the fixture's member, so a test changes
        // the key by assigning to it.
        return AgentAPIEngine(provider, "own-model", std::move(listed), [this] { return key; }, https.transport());
    }

    // Turns the outcome into text that can be compared. Only ChatError is caught; another
    // exception type escapes and fails the test, and a call that succeeds yields a text no case
    // expects.
    std::string failureOf(BYOProvider provider) {
        try {
            engine(provider).structured("규칙", "질문", schema, false);
        } catch (const ChatError& error) {
            return error.message();
        }
        return "no failure";
    }
};

TEST_F(APIEngineFixture, ForcesTheAnswerIntoTheSchemaInEachProvidersWay) {
    // A text block comes before the tool call, so the engine has to search the content by type and
    // not take the first block.
    https.reply(json{{"content", json::array({{{"type", "text"}, {"text", "먼저"}},
                                              {{"type", "tool_use"}, {"name", "propose"}, {"input", {{"say", "안녕"}}}}})}});
    EXPECT_EQ(engine(BYOProvider::claude).structured("규칙", "질문", schema, false), json({{"say", "안녕"}}));
    const json claude = https.body(0);
    EXPECT_EQ(https.requests[0].url, "https://api.anthropic.com/v1/messages");
    EXPECT_EQ(claude["max_tokens"], 2000);
    EXPECT_EQ(claude["tools"][0]["input_schema"], schema);
    EXPECT_EQ(claude["tool_choice"], json::parse(R"({"type":"tool","name":"propose"})"));
    EXPECT_EQ(https.requests[0].timeoutSeconds, 25);

    // The object is surrounded by words on both sides. The engine cuts it out of the text, so a
    // chatty answer still counts.
    https.reply(json{{"output", json::array({{{"type", "message"},
                                              {"content", json::array({{{"type", "output_text"}, {"text", "네 {\"say\":\"응\"} 끝"}}})}}})}});
    EXPECT_EQ(engine(BYOProvider::chatgpt).structured("규칙", "질문", schema, false), json({{"say", "응"}}));
    EXPECT_EQ(https.body(1)["text"]["format"],
              json({{"type", "json_schema"}, {"name", "plan"}, {"schema", schema}, {"strict", false}}));
    EXPECT_EQ(https.body(1)["input"], "질문");

    https.reply(json{{"candidates", json::array({{{"content", {{"parts", json::array({{{"text", "{\"say\":\"좋아\"}"}}})}}}}})}});
    EXPECT_EQ(engine(BYOProvider::gemini).structured("규칙", "질문", schema, false), json({{"say", "좋아"}}));
    const json gemini = https.body(2);
    EXPECT_FALSE(gemini.contains("tools"));
    // Gemini gets no tool here: the schema is appended to the question as text, and the response
    // type asks for JSON.
    EXPECT_EQ(gemini["contents"][0]["parts"][0]["text"], "질문\n\n[JSON 형식]\n" + schema.dump());
    EXPECT_EQ(gemini["generationConfig"]["responseMimeType"], "application/json");
}

TEST_F(APIEngineFixture, AnAnswerWithoutOneObjectIsNotAProposal) {
    struct Case {
        BYOProvider provider;
        json reply;
        std::string message;
    };
    // The four ways to fail are an input that is a string, a reply without content, text with two
    // objects where neither is clearly the answer, and an empty candidate list.
    const std::vector<Case> cases{
        {BYOProvider::claude, {{"content", json::array({{{"type", "tool_use"}, {"input", "text"}}})}},
         "Claude가 제안 형식으로 답하지 않았어요."},
        {BYOProvider::claude, {{"stop_reason", "end_turn"}}, "Claude가 제안 형식으로 답하지 않았어요."},
        {BYOProvider::chatgpt,
         {{"output", json::array({{{"type", "message"},
                                   {"content", json::array({{{"type", "output_text"}, {"text", "{\"a\":1} {\"b\":2}"}}})}}})}},
         "ChatGPT가 제안 형식으로 답하지 않았어요."},
        {BYOProvider::gemini, {{"candidates", json::array()}}, "Gemini가 제안 형식으로 답하지 않았어요."},
    };
    for (const auto& c : cases) {
        // A fresh transport drops the requests and replies of the case before.
        https = {};
        https.reply(c.reply);
        EXPECT_EQ(failureOf(c.provider), c.message) << c.reply.dump();
    }
}

// The proposal is copied out of the answer, and a copy recurses once per level of nesting.
TEST_F(APIEngineFixture, AnAnswerNestedPastTheReadersDepthIsNotAProposal) {
    // The body is joined as text, so the test never builds a value 100,000 levels deep itself.
    https.reply(200, R"({"content":[{"type":"tool_use","name":"propose","input":{"say":)" +
                         testsupport::nestedArrays(100'000) + "}}]}");
    EXPECT_EQ(failureOf(BYOProvider::claude), "Claude가 제안 형식으로 답하지 않았어요.");
}

TEST_F(APIEngineFixture, WithoutAKeyNothingIsSent) {
    // An absent key and an empty one give the same message. Neither attempt may reach the
    // transport, which is checked once after the loop.
    for (const auto& missing : {std::optional<std::string>(), std::optional<std::string>("")}) {
        key = missing;
        EXPECT_EQ(failureOf(BYOProvider::claude), "Claude API 키가 없어요. 비서 설정에서 넣어 주세요.");
    }
    EXPECT_TRUE(https.requests.empty());
}

TEST_F(APIEngineFixture, ASecondReadingUsesTheLightestListedModel) {
    struct Case {
        BYOProvider provider;
        std::vector<std::string> listed;
        std::string review;
    };
    // Nano goes before mini and flash-lite before flash, wherever they stand in the list. With
    // nothing listed, the engine falls back to its own model.
    const std::vector<Case> cases{
        {BYOProvider::chatgpt, {"gpt-big", "gpt-small-mini"}, "gpt-small-mini"},
        {BYOProvider::chatgpt, {"gpt-x-mini", "gpt-x-nano"}, "gpt-x-nano"},
        {BYOProvider::chatgpt, {}, "own-model"},
        {BYOProvider::gemini, {"gemini-flash", "gemini-flash-lite"}, "gemini-flash-lite"},
        {BYOProvider::claude, {"claude-opus", "claude-haiku-4"}, "claude-haiku-4"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine(c.provider, c.listed).reviewModel(), c.review);

    // An empty object is a valid answer, so this call returns without throwing and only the
    // request matters.
    https.reply(json{{"content", json::array({{{"type", "tool_use"}, {"input", json::object()}}})}});
    // The last argument asks for the second reading, which puts the listed model in the request in
    // place of own-model.
    engine(BYOProvider::claude, {"claude-haiku-4"}).structured("규칙", "질문", schema, true);
    EXPECT_EQ(https.body(0)["model"], "claude-haiku-4");
}

}  // namespace
}  // namespace kettlemoor
