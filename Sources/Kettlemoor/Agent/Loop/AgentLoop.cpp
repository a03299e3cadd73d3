/*
 * Holds a conversation with the provider's web API in which the model may ask for tools, until it
 * answers without asking or something stops it. Each round sends the whole message list, reads the
 * reply into a Turn, lets the host run the calls one after another and appends both the model's
 * output and the results for the next round. Replies and results are shaped differently for each
 * provider, while the loop itself sees only calls, text and output items. Cancelling, the deadline
 * and the step budget are checked between requests and tools, and every ending, exceptions
 * included, comes back as a LoopStop.
 */
#include "Kettlemoor/Agent/Loop/AgentLoop.hpp"

#include <algorithm>
#include <cstdint>

#include <QString>
#include <QUrl>

#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "Platform/JsonMembers.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

constexpr int replyTokens = 4000;
// Given to each request anew; the run's own deadline is looked at before the next one starts.
constexpr double requestSeconds = 90;
constexpr std::size_t longestNote = 40;

using platform::jsonmembers::member;
namespace jm = platform::jsonmembers;

// Accepts a null pointer, which gives false. An empty array gives true, so a reply with no items
// still becomes a Turn without calls.
bool arrayOfObjects(const json* value) {
    return value && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const json& element) { return element.is_object(); });
}

json firstTurn(BYOProvider provider, const std::string& prompt) {
    if (provider == BYOProvider::gemini) return {{"role", "user"}, {"parts", json::array({{{"text", prompt}}})}};
    return {{"role", "user"}, {"content", prompt}};
}

// The conversation items that hand the results back, in call order.
json answers(BYOProvider provider, const std::vector<ToolCall>& calls, const std::vector<std::string>& results) {
    json items = json::array();
    json batch = json::array();
    // Needs a result for every call at the same index; loop guarantees it by adding exactly one
    // per call or returning early. Two calls become two items for chatgpt, but one user message
    // holding both for claude and gemini.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        switch (provider) {
        case BYOProvider::claude:
            batch.push_back({{"type", "tool_result"}, {"tool_use_id", calls[i].id}, {"content", results[i]}});
            break;
        case BYOProvider::chatgpt:
            items.push_back({{"type", "function_call_output"}, {"call_id", calls[i].id}, {"output", results[i]}});
            break;
        case BYOProvider::gemini:
            batch.push_back({{"functionResponse", {{"name", calls[i].name}, {"response", {{"result", results[i]}}}}}});
            break;
        }
    }
    if (provider == BYOProvider::claude) items.push_back({{"role", "user"}, {"content", std::move(batch)}});
    if (provider == BYOProvider::gemini) items.push_back({{"role", "user"}, {"parts", std::move(batch)}});
    return items;
}

// The content goes back whole, text blocks included, because each tool_result must name a tool_use
// block in the assistant message before it.
std::optional<AgentLoop::Turn> claudeTurn(const json& reply) {
    const json* content = member(reply, "content");
    if (!arrayOfObjects(content)) return std::nullopt;
    AgentLoop::Turn turn;
    for (const auto& block : *content) {
        if (jm::text(block, "type") == "tool_use")
            turn.calls.push_back({jm::text(block, "id"), jm::text(block, "name"), jm::object(block, "input")});
    }
    turn.output.push_back({{"role", "assistant"}, {"content", *content}});
    return turn;
}

std::optional<AgentLoop::Turn> openAITurn(const json& reply) {
    const json* output = member(reply, "output");
    if (!arrayOfObjects(output)) return std::nullopt;
    AgentLoop::Turn turn;
    for (const auto& item : *output) {
        if (jm::text(item, "type") != "function_call") continue;
        // The arguments arrive as a string holding JSON, so they need a parse of their own.
        json input = tessel::jsondepth::parse(jm::text(item, "arguments")).value;
        // Unreadable arguments become an empty object and the call is kept, so its call_id still
        // gets an output.
        if (!input.is_object()) input = json::object();
        turn.calls.push_back({jm::text(item, "call_id"), jm::text(item, "name"), std::move(input)});
    }
    // Reasoning items go back as they came: the model reads its own earlier thinking from them.
    turn.output = *output;
    return turn;
}

// Only the first candidate is read. Content without a parts array is still a Turn, just one
// without calls.
std::optional<AgentLoop::Turn> geminiTurn(const json& reply) {
    const json* candidates = member(reply, "candidates");
    if (!candidates || !candidates->is_array() || candidates->empty()) return std::nullopt;
    const json* content = member(candidates->front(), "content");
    if (!content || !content->is_object()) return std::nullopt;
    AgentLoop::Turn turn;
    const json* parts = member(*content, "parts");
    if (parts && parts->is_array()) {
        // Gemini gives its calls no ids; the name and the place among the turn's calls pair them.
        int number = 0;
        for (const auto& part : *parts) {
            const json* functionCall = member(part, "functionCall");
            if (!functionCall || !functionCall->is_object()) continue;
            const std::string name = jm::text(*functionCall, "name");
            // The number runs over the whole turn, not per name: calls to open, read and open
            // become open#0, read#1 and open#2. These ids stay local; answers sends back the names
            // in the same order.
            turn.calls.push_back({name + "#" + std::to_string(number++), name, jm::object(*functionCall, "args")});
        }
    }
    json said = *content;
    // Set whatever the reply said, so the next request marks this content as the model's own.
    said["role"] = "model";
    turn.output.push_back(std::move(said));
    return turn;
}

// Text that has no host, such as a bare word, gives nullopt, and note then shows its beginning
// instead.
std::optional<std::string> hostOf(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url.host().toStdString();
}

}  // namespace

// Nothing thrown in the loop gets past here, whether it came from the client, the host or an event
// handler. A ChatError keeps its own message; anything else gets the default one.
LoopStop AgentLoop::run(const std::string& prompt) {
    try {
        return loop(prompt);
    } catch (const ChatError& error) {
        return LoopStop::failed(error.message());
    } catch (...) {
        return LoopStop::failed(ChatError{}.message());
    }
}

LoopStop AgentLoop::loop(const std::string& prompt) {
    // Fixed once for the whole run. Going through a double keeps fractions, so a limit of 1.5
    // means one and a half seconds.
    const auto deadline =
        now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(limits.seconds));
    json messages = json::array({firstTurn(client.provider(), prompt)});
    // Counts the calls of completed turns; those of the current turn are counted through results.
    std::int64_t steps = 0;
    while (true) {
        if (cancelled) return LoopStop::cancelled();
        if (now() > deadline) return LoopStop::budget();
        onEvent(LoopEvent::thinking());
        const Turn turn = call(messages);
        // The model's output must enter the list before the results that refer to it.
        for (const auto& item : turn.output) messages.push_back(item);

        if (turn.calls.empty()) {
            // Checked again because the user may have cancelled while the request was under way.
            if (cancelled) return LoopStop::cancelled();
            if (!turn.text.empty()) return LoopStop::finished(turn.text);
            return LoopStop::failed(tessel::L("답을 만들지 못했어요."));
        }
        if (!turn.text.empty()) onEvent(LoopEvent::say(turn.text));
        // A stop before the last call leaves the results gathered so far unsent.
        std::vector<std::string> results;
        for (const auto& toolCall : turn.calls) {
            if (cancelled) return LoopStop::cancelled();
            if (now() > deadline) return LoopStop::budget();
            // With a limit of 20, 18 steps done and three calls in this turn, the sums are 19, 20
            // and 21, so the third call ends the run. Refused tools count as well, since they also
            // add a result.
            if (steps + static_cast<std::int64_t>(results.size()) + 1 > limits.steps) return LoopStop::budget();
            onEvent(LoopEvent::tool(toolCall.name, note(toolCall.input)));
            // A refusal is handed back as an ordinary result, so the call stays answered and the
            // model can choose another tool.
            if (!offers(toolCall.name)) {
                results.push_back(tessel::L("이번 일에서 쓸 수 없는 도구예요: ") + toolCall.name);
                continue;
            }
            ToolOutcome outcome = host.run(toolCall);
            // A stop from the host ends the run at once; the remaining calls of the turn are not
            // run.
            if (outcome.stop) return *outcome.stop;
            results.push_back(std::move(outcome.text));
        }
        for (auto& item : answers(client.provider(), turn.calls, results)) messages.push_back(std::move(item));
        steps += static_cast<std::int64_t>(turn.calls.size());
    }
}

AgentLoop::Turn AgentLoop::call(const json& messages) const {
    json body;
    std::string path;
    switch (client.provider()) {
    case BYOProvider::claude:
        path = "/v1/messages";
        body = {{"model", model},
                {"max_tokens", replyTokens},
                {"system", system},
                {"tools", AgentTools::claude(tools)},
                {"messages", messages}};
        break;
    case BYOProvider::chatgpt:
        path = "/v1/responses";
        // With store set to false the server keeps no conversation, so the encrypted reasoning is
        // requested and goes back with the following messages.
        body = {{"model", model},
                {"instructions", system},
                {"tools", AgentTools::openAI(tools)},
                {"input", messages},
                {"store", false},
                {"include", json::array({"reasoning.encrypted_content"})}};
        break;
    case BYOProvider::gemini:
        path = BYOAPIClient::generatePath(model);
        body = {{"systemInstruction", {{"parts", json::array({{{"text", system}}})}}},
                {"tools", AgentTools::gemini(tools)},
                {"contents", messages}};
        break;
    }
    // Invalid UTF-8, which a tool result might contain, is replaced while the body is written; the
    // default handler would throw.
    const std::string reply =
        client.send(client.post(path, body.dump(-1, ' ', false, json::error_handler_t::replace), requestSeconds));
    auto turn = parse(client.provider(), reply);
    // A reply of the wrong shape ends the run, because run turns this into a failed stop.
    if (!turn) throw ChatError{};
    return std::move(*turn);
}

bool AgentLoop::offers(const std::string& name) const {
    return std::any_of(tools.begin(), tools.end(), [&](const AgentTool& tool) { return tool.name == name; });
}

std::optional<AgentLoop::Turn> AgentLoop::parse(BYOProvider provider, std::string_view body) {
    const json reply = tessel::jsondepth::parse(body).value;
    if (!reply.is_object()) return std::nullopt;
    std::optional<Turn> turn;
    switch (provider) {
    case BYOProvider::claude: turn = claudeTurn(reply); break;
    case BYOProvider::chatgpt: turn = openAITurn(reply); break;
    case BYOProvider::gemini: turn = geminiTurn(reply); break;
    }
    // A reply without readable text gives an empty string; loop takes that as nothing said, and as
    // a failure when there are no calls either.
    if (turn) turn->text = BYOAPIClient::parseReply(provider, body).value_or("");
    return turn;
}

// A url wins over everything else and is shortened to its host. Otherwise the first non-empty key
// in the listed order is used: with text "hi" and query "cats" the note is "cats".
std::string AgentLoop::note(const json& input) {
    if (const json* url = member(input, "url"); url && url->is_string()) {
        const auto& address = url->get_ref<const std::string&>();
        return hostOf(address).value_or(tessel::text::prefix(address, longestNote));
    }
    for (const char* key : {"query", "text", "name", "type", "direction"}) {
        const std::string value = jm::text(input, key);
        if (!value.empty()) return tessel::text::prefix(value, longestNote);
    }
    return "";
}

}  // namespace kettlemoor
