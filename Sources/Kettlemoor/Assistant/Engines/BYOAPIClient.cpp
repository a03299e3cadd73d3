/*
 * Sends a prompt to one of three AI providers with the user's own key and brings back the text, or
 * lists the chat models that key can use. answer builds the provider's JSON body and goes through
 * post and send, which tries a busy server once more, and then parseReply takes out the text.
 * check uses exchange directly and so never retries. Problems leave as thrown ChatError values,
 * which failure words by status and body. Calls block, including the pause before a retry, so they
 * belong away from the main thread.
 */
#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "Platform/JsonMembers.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

// Used twice: a server that asks for a longer wait is not tried again, and standardPause never
// sleeps longer than this.
constexpr double longestRetryWait = 10;
// A wait the server asks for is shortened to this: 8 seconds becomes 3, while 1 stays 1.
constexpr double retryWaitCap = 3;
// The wait when the server names none that can be read.
constexpr double retryWaitUnasked = 2;
// Sent only to Claude, whose Messages API requires a limit in every request.
constexpr int answerTokens = 2000;

std::string_view host(BYOProvider provider) {
    switch (provider) {
    case BYOProvider::claude: return "https://api.anthropic.com";
    case BYOProvider::chatgpt: return "https://api.openai.com";
    case BYOProvider::gemini: return "https://generativelanguage.googleapis.com";
    }
    return "https://api.anthropic.com";
}

std::string name(BYOProvider provider) { return std::string(displayName(provider)); }

// The words must be given in lower case, because only the body is lowered. They match inside
// longer words too, so "credit" also finds "credits".
bool mentions(std::string_view body, std::initializer_list<std::string_view> words) {
    const std::string lower = tessel::text::lowered(body);
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool quotaError(std::string_view body) { return mentions(body, {"quota", "billing", "credit"}); }

// A 429 can mean too many requests or a used-up quota. Only the first passes after a short wait,
// so the body decides.
bool retried(int status, std::string_view body) {
    return status == 503 || status == 529 || (status == 429 && !quotaError(body));
}

// The seconds a "Retry-After" header asks for; none when it is absent or not a number.
std::optional<double> retryAfter(const platform::HttpsResponse& response) {
    const auto found = response.headers.find("retry-after");
    if (found == response.headers.end()) return std::nullopt;
    const std::string& text = found->second;
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be one number: "2.5" is accepted, while "3s" or an HTTP date gives none.
    // from_chars also reads "inf" and "nan", hence the check for a finite value.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
    return seconds;
}

using platform::jsonmembers::member;
namespace jm = platform::jsonmembers;

bool isType(const json& object, std::string_view type) { return jm::text(object, "type") == type; }

// Collects the answer's text parts in order and skips the other kinds. An unexpected shape gives
// no pieces rather than an error.
std::vector<std::string> replyPieces(BYOProvider provider, const json& reply) {
    std::vector<std::string> pieces;
    // Accepts a null pointer, so the result of member can be passed in directly and a missing list
    // reads as empty.
    auto eachOf = [](const json* array, auto&& visit) {
        if (!array || !array->is_array()) return;
        for (const auto& element : *array) visit(element);
    };
    switch (provider) {
    case BYOProvider::claude:
        eachOf(member(reply, "content"), [&](const json& part) {
            if (isType(part, "text")) pieces.push_back(jm::text(part, "text"));
        });
        break;
    case BYOProvider::chatgpt:
        eachOf(member(reply, "output"), [&](const json& item) {
            // The output list also holds items such as reasoning, which are not part of the
            // answer.
            if (!isType(item, "message")) return;
            eachOf(member(item, "content"), [&](const json& part) {
                if (isType(part, "output_text")) pieces.push_back(jm::text(part, "text"));
            });
        });
        break;
    case BYOProvider::gemini: {
        const json* candidates = member(reply, "candidates");
        // Only the first candidate is read. The check for an empty array is needed because front()
        // on one is undefined.
        if (!candidates || !candidates->is_array() || candidates->empty()) break;
        const json* content = member(candidates->front(), "content");
        if (!content) break;
        eachOf(member(*content, "parts"), [&](const json& part) {
            const json* thought = member(part, "thought");
            // Parts marked as thoughts are the model's reasoning, not its answer. The type is
            // checked first because get<bool> throws on anything else.
            if (thought && thought->is_boolean() && thought->get<bool>()) return;
            pieces.push_back(jm::text(part, "text"));
        });
        break;
    }
    }
    return pieces;
}

// The family is an allowed prefix, or "o" and a digit: "o3-mini" passes and "omni-x" does not. The
// size check protects id[1]. Names for other uses are then taken out, so "gpt-x-audio" is in the
// family but refused.
bool openAIChatModel(std::string_view id) {
    const bool family = id.starts_with("gpt-") || id.starts_with("chatgpt-") ||
                        (id.size() > 1 && id[0] == 'o' && id[1] >= '0' && id[1] <= '9');
    return family && !mentions(id, {"audio", "realtime", "transcribe", "tts", "image", "search", "embedding", "instruct",
                                    "moderation"});
}

}  // namespace

BYOAPIClient::BYOAPIClient(BYOProvider provider, std::string key, platform::HttpsTransport transport, Pause pause)
    : provider_(provider), key_(std::move(key)), transport_(std::move(transport)), pause_(std::move(pause)) {}

// The one place where the key enters a request. It goes into a header for every provider, never
// into the URL, which is more likely to end up in logs.
platform::HttpsRequest BYOAPIClient::authorized(platform::HttpsRequest request) const {
    switch (provider_) {
    case BYOProvider::claude:
        request.headers.emplace_back("x-api-key", key_);
        // The API requires this header and chooses its request and reply format by it.
        request.headers.emplace_back("anthropic-version", "2023-06-01");
        break;
    case BYOProvider::chatgpt: request.headers.emplace_back("Authorization", "Bearer " + key_); break;
    case BYOProvider::gemini: request.headers.emplace_back("x-goog-api-key", key_); break;
    }
    return request;
}

platform::HttpsRequest BYOAPIClient::post(std::string_view path, const std::string& body, double timeoutSeconds) const {
    platform::HttpsRequest request;
    request.method = "POST";
    request.url = std::string(host(provider_)) + std::string(path);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body;
    request.timeoutSeconds = timeoutSeconds;
    return authorized(std::move(request));
}

// Only Gemini carries the model in the path; the others put it in the body. A name "a/b" becomes
// "a%2Fb".
std::string BYOAPIClient::generatePath(const std::string& model) {
    // A slash stays encoded too, so a model name never reaches another path.
    return "/v1beta/models/" + platform::percentEncoded(model, "!$&'()*+,;=:@") + ":generateContent";
}

// Throws only when no response came at all. A response with an error status is returned, because
// send and check judge statuses differently.
platform::HttpsResponse BYOAPIClient::exchange(const platform::HttpsRequest& request) const {
    const platform::HttpsResult result = transport_(request);
    if (const auto* failure = std::get_if<platform::HttpsFailure>(&result)) {
        if (*failure == platform::HttpsFailure::timedOut) throw tooSlow(provider_);
        throw ChatError{ChatError::Kind::network, {}};
    }
    return std::get<platform::HttpsResponse>(result);
}

// Makes at most two attempts. Only status 200 counts as success, and whatever else the second
// attempt brings is final.
std::string BYOAPIClient::send(const platform::HttpsRequest& request) const {
    platform::HttpsResponse response = exchange(request);
    if (response.status == 200) return std::move(response.body);
    if (!retried(response.status, response.body)) throw failure(provider_, response.status, response.body);
    const auto asked = retryAfter(response);
    // A server that asks for 30 seconds fails at once, since a retry after a shortened wait would
    // come much too early.
    if (asked && *asked > longestRetryWait) throw failure(provider_, response.status, response.body);
    pause_(asked ? std::min(*asked, retryWaitCap) : retryWaitUnasked);
    response = exchange(request);
    if (response.status == 200) return std::move(response.body);
    throw failure(provider_, response.status, response.body);
}

BYOAPIClient::Answer BYOAPIClient::answer(const std::string& model, const std::string& system,
                                          const std::string& prompt) const {
    json body;
    std::string path;
    switch (provider_) {
    case BYOProvider::claude:
        path = "/v1/messages";
        body = {{"model", model},
                {"max_tokens", answerTokens},
                {"system", system},
                {"messages", json::array({{{"role", "user"}, {"content", prompt}}})}};
        break;
    case BYOProvider::chatgpt:
        path = "/v1/responses";
        // store set to false asks the provider not to keep the response for later retrieval.
        body = {{"model", model}, {"instructions", system}, {"input", prompt}, {"store", false}};
        break;
    case BYOProvider::gemini:
        path = generatePath(model);
        body = {{"systemInstruction", {{"parts", json::array({{{"text", system}}})}}},
                {"contents", json::array({{{"role", "user"}, {"parts", json::array({{{"text", prompt}}})}}})}};
        break;
    }
    // The replace handler turns invalid UTF-8 in the prompt into replacement characters; by
    // default dump would throw. The 25 seconds hold for each attempt, so with a retry the total
    // can reach about 25 + 3 + 25 = 53.
    const std::string reply = send(post(path, body.dump(-1, ' ', false, json::error_handler_t::replace), 25));
    auto text = parseReply(provider_, reply);
    // A 200 without usable text is a failure too, so the caller never gets an empty answer.
    if (!text) throw ChatError{};
    // Parsed a second time because parseReply hands back only the text, and the model's name is
    // needed as well.
    const json parsed = tessel::jsondepth::parse(reply).value;
    const std::string answered = jm::text(parsed, provider_ == BYOProvider::gemini ? "modelVersion" : "model");
    // The name the provider reports may be more exact than the one asked for; the requested name
    // fills in when none is reported.
    return {std::move(*text), answered.empty() ? model : answered};
}

BYOAPIClient::Models BYOAPIClient::check() const {
    platform::HttpsRequest request;
    // Only one page is read, so a large page size is asked for to get the list in one go.
    request.url = std::string(host(provider_)) +
                  (provider_ == BYOProvider::gemini ? "/v1beta/models?pageSize=1000" : "/v1/models?limit=1000");
    const platform::HttpsResponse response = exchange(authorized(std::move(request)));
    // A busy provider is no verdict on the key, so this returns an empty list with a message
    // instead of throwing.
    if (response.status == 429 || response.status == 503 || response.status == 529) {
        return {{}, tessel::L("연결은 됐어요. 지금은 %@가 바빠서 모델 목록을 받지 못했어요. 잠시 뒤 다시 확인해 주세요.", name(provider_))};
    }
    if (response.status != 200) throw failure(provider_, response.status, response.body);
    auto names = chatModels(provider_, response.body);
    // A body that holds no readable list ends here too, because chatModels then returns nothing.
    if (names.empty()) throw ChatError::server(tessel::L("이 %@ 키로 쓸 수 있는 대화 모델이 없어요.", name(provider_)));
    return {std::move(names), std::nullopt};
}

// The order of the checks matters, since one response can fit several. The body is only searched
// for words and never copied into the message.
ChatError BYOAPIClient::failure(BYOProvider provider, int status, std::string_view body) {
    const std::string shown = name(provider);
    // Stands before the key check, so a 403 that mentions billing is reported as missing credit
    // and not as a wrong key. A 429 is left out here and gets its own quota message below.
    if (status == 402 || (status != 429 && mentions(body, {"credit", "billing"}))) {
        return ChatError::server(tessel::L("%@ 계정에 남은 크레딧이 없어요. 결제 설정을 확인해 주세요.", shown));
    }
    if (status == 401 || status == 403) {
        return ChatError::server(tessel::L("%@ API 키가 맞지 않거나 권한이 없어요. 비서 설정에서 키를 확인해 주세요.", shown));
    }
    if (status == 404) return ChatError::server(tessel::L("%@에서 이 모델을 찾지 못했어요. 다른 모델을 골라 주세요.", shown));
    if (status == 429 && quotaError(body)) {
        return ChatError::server(tessel::L("%@ 사용 한도를 다 썼어요. 한도가 풀린 뒤 다시 물어봐 주세요.", shown));
    }
    if (status == 429) return ChatError::server(tessel::L("%@에 요청이 너무 많았어요. 잠시 뒤 다시 물어봐 주세요.", shown));
    if (status == 500 || status == 502 || status == 503 || status == 529) {
        return ChatError::server(tessel::L("%@ 서버가 바빠요. 잠시 뒤 다시 물어봐 주세요.", shown));
    }
    return ChatError::server(tessel::L("%@가 오류로 답했어요 (%@).", shown, std::to_string(status)));
}

ChatError BYOAPIClient::tooSlow(BYOProvider provider) {
    return ChatError::server(tessel::L("%@가 너무 오래 걸려요.", name(provider)));
}

// Joins the pieces with line breaks, so "A" and "B" give "A", a break and "B". An empty piece at
// the start adds no break. None comes back for anything but a JSON object and for text that is
// blank after trimming.
std::optional<std::string> BYOAPIClient::parseReply(BYOProvider provider, std::string_view body) {
    const json reply = tessel::jsondepth::parse(body).value;
    if (!reply.is_object()) return std::nullopt;
    std::string joined;
    for (const auto& piece : replyPieces(provider, reply)) {
        if (!joined.empty()) joined += '\n';
        joined += piece;
    }
    std::string text = tessel::text::trimmed(joined);
    if (text.empty()) return std::nullopt;
    return text;
}

// Filters the provider's list down to models that can chat, then orders it and removes repeats.
// Any other shape gives an empty list.
std::vector<std::string> BYOAPIClient::chatModels(BYOProvider provider, std::string_view body) {
    const json list = tessel::jsondepth::parse(body).value;
    std::vector<std::pair<std::string, std::int64_t>> found;  // name, when it was made
    const json* entries = member(list, provider == BYOProvider::gemini ? "models" : "data");
    if (!entries || !entries->is_array()) return {};
    for (const auto& entry : *entries) {
        switch (provider) {
        case BYOProvider::claude: {
            const std::string id = jm::text(entry, "id");
            if (id.starts_with("claude-")) found.emplace_back(id, 0);
            break;
        }
        case BYOProvider::chatgpt: {
            const std::string id = jm::text(entry, "id");
            const json* created = member(entry, "created");
            // An entry without a whole-number time gets 0 and so sorts behind the dated ones.
            if (openAIChatModel(id)) found.emplace_back(id, created && created->is_number_integer() ? created->get<std::int64_t>() : 0);
            break;
        }
        case BYOProvider::gemini: {
            std::string id = jm::text(entry, "name");
            // Removes the seven characters of "models/", because generatePath adds that part of
            // the path itself.
            if (id.starts_with("models/")) id.erase(0, 7);
            const json* methods = member(entry, "supportedGenerationMethods");
            // answer calls generateContent, so a model that does not list this method could not be
            // used.
            const bool generates = methods && methods->is_array() &&
                                   std::find(methods->begin(), methods->end(), json("generateContent")) != methods->end();
            if (generates && id.starts_with("gemini-") && !mentions(id, {"embedding", "image", "tts", "live"})) {
                found.emplace_back(id, 0);
            }
            break;
        }
        }
    }
    // The newest first where the list says when a model was made; the provider's order otherwise.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> names;
    for (auto& [id, made] : found) {
        // Keeps the first occurrence, which after the sort is the newest.
        if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(std::move(id));
    }
    // The model the program answers with by default leads when the account has it.
    const auto standard = std::find(names.begin(), names.end(), defaultModel(provider));
    // Moves only the default model and keeps the order of the rest: a, b, default, c becomes
    // default, a, b, c.
    if (standard != names.end()) std::rotate(names.begin(), standard, standard + 1);
    return names;
}

// The limit can only shorten a request's own timeout: with 10, a request of 25 seconds gets 10,
// and with 60 it keeps 25. It applies to each request, so a retry gets the full time again.
platform::HttpsTransport BYOAPIClient::sessionTransport(double seconds) {
    return [seconds](const platform::HttpsRequest& request) {
        platform::HttpsRequest capped = request;
        capped.timeoutSeconds = std::min(request.timeoutSeconds, seconds);
        return platform::sendHttps(capped);
    };
}

BYOAPIClient::Pause BYOAPIClient::standardPause() {
    return [](double seconds) {
        // Zero, negative and non-finite values return at once. The cap below bounds the sleep even
        // if a caller passes a longer wait than send does.
        if (!std::isfinite(seconds) || seconds <= 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, longestRetryWait)));
    };
}

}  // namespace kettlemoor
