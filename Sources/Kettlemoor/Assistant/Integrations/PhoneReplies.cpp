/*
 * Builds the address for polling the reply topic and turns the text that comes back into typed
 * answers. Both directions are strict: a topic that would alter the address gives no URL, and a
 * line that fails any check is passed over without stopping the rest.
 */
#include "Kettlemoor/Assistant/Integrations/PhoneReplies.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor::Phone {

namespace {

bool urlSafe(std::string_view topic) {
    return !topic.empty() && std::all_of(topic.begin(), topic.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Splits at the first colon, so "later:" followed by a card id gives Reply::later and that id in
// canonical form. An unknown word or a malformed id voids the whole answer.
std::optional<Answer> answer(std::string_view message) {
    const std::size_t colon = message.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view said = message.substr(0, colon);
    std::optional<Reply> reply;
    for (const Reply r : {Reply::reject, Reply::later}) {
        if (said == word(r)) reply = r;
    }
    const auto id = platform::canonicalUUID(message.substr(colon + 1));
    if (!reply || !id) return std::nullopt;
    return Answer{*reply, *id};
}

}  // namespace

std::optional<std::string> pollURL(std::string_view base, std::string_view replyTopic, long long since) {
    if (!urlSafe(replyTopic)) return std::nullopt;
    std::string url(base);
    if (url.empty() || url.back() != '/') url += '/';
    // A negative start time is raised to 0.
    return url + std::string(replyTopic) + "/json?poll=1&since=" + std::to_string(std::max(0LL, since));
}

std::vector<Answer> answers(std::string_view reply) {
    std::vector<Answer> found;
    for (std::size_t at = 0; at < reply.size();) {
        // Without a closing newline, find gives npos and min turns it into the end of the text, so
        // the last line is still read.
        const std::size_t end = std::min(reply.find('\n', at), reply.size());
        const std::string_view line = reply.substr(at, end - at);
        at = end + 1;
        const auto json = tessel::jsondepth::parse(line).value;
        if (!json.is_object()) continue;
        const auto event = json.find("event");
        if (event == json.end() || *event != "message") continue;
        const auto message = json.find("message");
        if (message == json.end() || !message->is_string()) continue;
        if (auto read = answer(message->get<std::string>())) found.push_back(std::move(*read));
    }
    return found;
}

}  // namespace kettlemoor::Phone
