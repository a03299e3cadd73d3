/*
 * Asks a provider's web API one question and returns the answer as a JSON object. structured
 * fetches the key, picks the model and passes both to ask, which builds the request in the
 * provider's own shape and sends it. parseStructured then undoes the difference between the
 * replies: Claude's answer is taken from a tool call, the others' from JSON inside the reply text.
 * A missing key or an answer without usable JSON ends in a ChatError.
 */
#include "Kettlemoor/Agent/Loop/AgentAPIEngine.hpp"

#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

constexpr double structuredTimeout = 25;

// Name fragments of the lighter models, most wanted first. "flash-lite" has to come before
// "flash", which is also part of the longer name and would match either.
std::vector<std::string_view> lightMarks(BYOProvider provider) {
    switch (provider) {
    case BYOProvider::claude: return {"haiku"};
    case BYOProvider::chatgpt: return {"-nano", "-mini"};
    case BYOProvider::gemini: return {"flash-lite", "flash"};
    }
    return {};
}

// Compact output. By default dump throws on bytes that are not UTF-8; the replace handler writes
// U+FFFD instead, so odd input text cannot stop the request.
std::string serialised(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

AgentAPIEngine::AgentAPIEngine(BYOProvider provider, std::string model, std::vector<std::string> availableModels,
                               KeySource key, platform::HttpsTransport transport)
    : provider_(provider),
      model_(std::move(model)),
      availableModels_(std::move(availableModels)),
      key_(std::move(key)),
      transport_(std::move(transport)) {}

json AgentAPIEngine::structured(const std::string& system, const std::string& prompt, const json& schema, bool reviewer) {
    // The key is fetched for each call, so a changed key works without a new engine. An empty
    // KeySource is tested first because calling it would throw; no source, no key and an empty key
    // all lead to the same message.
    const auto key = key_ ? key_() : std::nullopt;
    if (!key || key->empty()) {
        throw ChatError::unavailable(tessel::L("%@ API 키가 없어요. 비서 설정에서 넣어 주세요.", std::string(displayName(provider_))));
    }
    const BYOAPIClient client(provider_, *key, transport_);
    return ask(client, reviewer ? reviewModel() : model_, system, prompt, schema);
}

// Marks form the outer loop, so their order outweighs the order of the list: from "a-flash" and
// "a-flash-lite" the second is returned. Without any match the review runs on the main model.
std::string AgentAPIEngine::reviewModel() const {
    for (const auto mark : lightMarks(provider_)) {
        for (const auto& name : availableModels_) {
            if (name.find(mark) != std::string::npos) return name;
        }
    }
    return model_;
}

json AgentAPIEngine::ask(const BYOAPIClient& client, const std::string& model, const std::string& system,
                         const std::string& prompt, const json& schema) {
    json body;
    std::string path;
    switch (client.provider()) {
    case BYOProvider::claude:
        path = "/v1/messages";
        // The schema is given as the input of a single tool, and tool_choice forces its use. The
        // plan therefore arrives as a tool_use part, which is what parseStructured looks for.
        body = {{"model", model},
                {"max_tokens", 2000},
                {"system", system},
                {"messages", json::array({{{"role", "user"}, {"content", prompt}}})},
                {"tools", json::array({{{"name", "propose"}, {"description", "The plan for this turn."}, {"input_schema", schema}}})},
                {"tool_choice", {{"type", "tool"}, {"name", "propose"}}}};
        break;
    case BYOProvider::chatgpt:
        path = "/v1/responses";
        // Here the schema describes the output text itself, so the plan comes back as text and
        // goes through extractJSON.
        body = {{"model", model},
                {"instructions", system},
                {"input", prompt},
                {"store", false},
                {"text", {{"format", {{"type", "json_schema"}, {"name", "plan"}, {"schema", schema}, {"strict", false}}}}}};
        break;
    case BYOProvider::gemini:
        path = BYOAPIClient::generatePath(model);
        // Gemini takes no schema member: the schema travels in the prompt.
        body = {{"systemInstruction", {{"parts", json::array({{{"text", system}}})}}},
                {"contents", json::array({{{"role", "user"},
                                           {"parts", json::array({{{"text", prompt + "\n\n[JSON 형식]\n" + serialised(schema)}}})}}})},
                {"generationConfig", {{"responseMimeType", "application/json"}}}};
        break;
    }
    const std::string reply = client.send(client.post(path, serialised(body), structuredTimeout));
    // The reply may have arrived properly and still hold no plan, for example when the model
    // answers in prose; that case reaches the throw below.
    if (auto answer = parseStructured(client.provider(), reply)) return std::move(*answer);
    throw ChatError::server(tessel::L("%@가 제안 형식으로 답하지 않았어요.", std::string(displayName(client.provider()))));
}

// Gives no value instead of throwing when the reply lacks the expected shape, and leaves the error
// message to ask.
std::optional<json> AgentAPIEngine::parseStructured(BYOProvider provider, std::string_view body) {
    const json reply = tessel::jsondepth::parse(body).value;
    if (!reply.is_object()) return std::nullopt;
    if (provider == BYOProvider::claude) {
        const auto content = reply.find("content");
        if (content == reply.end() || !content->is_array()) return std::nullopt;
        for (const auto& part : *content) {
            // The null default lets a part without a "type", or with one that is not a string,
            // compare as unequal instead of throwing. Text parts ahead of the tool call are
            // skipped this way.
            if (!part.is_object() || part.value("type", json()) != "tool_use") continue;
            const auto input = part.find("input");
            // The first tool call decides: if its input is not an object, later parts are not
            // tried.
            if (input != part.end() && input->is_object()) return *input;
            return std::nullopt;
        }
        return std::nullopt;
    }
    // For the other providers the reply text is taken out first, then the JSON within it.
    const auto text = BYOAPIClient::parseReply(provider, body);
    if (!text) return std::nullopt;
    return AgentPlanner::extractJSON(*text);
}

}  // namespace kettlemoor
