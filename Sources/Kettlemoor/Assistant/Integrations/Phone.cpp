/*
 * Builds the requests for two push services and posts them through a transport. send() lets the
 * settings pick the service, has its builder make the request or return none when a needed key or
 * topic is empty, and hands the caller a note, where none means success. cardRequest() makes an
 * ntfy message whose two buttons post an answer to a second topic, the one replyTopic() creates
 * once and keeps in the settings store.
 */
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Draws/DrawRandom.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/PercentEncoding.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::Phone {

using tessel::L;

std::optional<Request> ntfyRequest(std::string_view topic, std::string_view title, std::string_view body) {
    if (topic.empty()) return std::nullopt;
    const nlohmann::json message{
        {"topic", topic}, {"title", title}, {"message", body}, {"tags", nlohmann::json::array({"computer"})}};
    // The topic travels inside the JSON, so the request goes to the bare base address and the
    // topic needs no URL escaping.
    Request request{std::string(ntfyBase), "application/json", {}};
    try {
        request.body = message.dump();
    } catch (const nlohmann::json::exception&) {
        // Text that is no UTF-8 cannot be written as JSON: the request goes out without a body.
    }
    return request;
}

std::optional<Request> pushoverRequest(std::string_view user, std::string_view token, std::string_view title,
                                       std::string_view body) {
    if (user.empty() || token.empty()) return std::nullopt;
    // Each value is encoded on its own, so a "&" or "=" in a title cannot start another form
    // field.
    const std::string form = "token=" + platform::percentEncoded(token) + "&user=" + platform::percentEncoded(user) +
                             "&title=" + platform::percentEncoded(title) +
                             "&message=" + platform::percentEncoded(body);
    return Request{std::string(pushoverEndpoint), "application/x-www-form-urlencoded", form};
}

std::string newTopic() {
    static constexpr std::string_view alphabet = "abcdefghijkmnpqrstuvwxyz23456789";
    static_assert(alphabet.size() == 32, "five random bits pick a character without bias");
    std::string topic = "bramblewick-";
    // Twelve characters from each 64 random bits.
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = DrawRandom::seed();
        // The low five bits, 0 to 31, index the 32 characters and are then shifted out: bits
        // ending in 00010 pick "c". Two rounds of eight add 16 characters to the prefix and use 40
        // bits of each seed.
        for (int i = 0; i < 8; ++i, bits >>= 5) topic.push_back(alphabet[bits & 31]);
    }
    return topic;
}

// The word is the part of a button's answer before the colon, so whatever reads the answers
// depends on its spelling.
std::string_view word(Reply reply) { return reply == Reply::reject ? "reject" : "later"; }

namespace {

constexpr std::string_view replyTopicKey = "assistant.phone.replyTopic";

// The reply topic is appended to a URL as it stands, where a "/" or "?" would change the address.
// An empty one is refused too, as the buttons would then post to the bare base address.
bool urlSafeTopic(std::string_view topic) {
    return !topic.empty() && std::all_of(topic.begin(), topic.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

std::optional<Request> cardRequest(std::string_view topic, std::string_view title, std::string_view body,
                                   std::string_view cardID, std::string_view replyTopic) {
    if (topic.empty() || !urlSafeTopic(replyTopic)) return std::nullopt;
    const std::string answerURL = std::string(ntfyBase) + std::string(replyTopic);
    // A card id that is a UUID is sent in its canonical spelling, any other one as given, so
    // answers for one UUID carry the same id however the caller wrote it.
    const std::string id = platform::canonicalUUID(cardID).value_or(std::string(cardID));
    auto button = [&](std::string_view label, Reply reply) {
        return nlohmann::json{{"action", "http"},
                              {"label", L(label)},
                              {"url", answerURL},
                              {"method", "POST"},
                              {"body", std::string(word(reply)) + ":" + id},
                              {"clear", true}};
    };
    const nlohmann::json message{{"topic", topic},
                                 {"title", title},
                                 {"message", body},
                                 {"tags", nlohmann::json::array({"computer"})},
                                 {"actions", nlohmann::json::array({button("거절", Reply::reject),
                                                                    button("나중에", Reply::later)})}};
    Request request{std::string(ntfyBase), "application/json", {}};
    try {
        request.body = message.dump();
    } catch (const nlohmann::json::exception&) {
        // Text that is no UTF-8 cannot be written as JSON: the request goes out without a body.
    }
    return request;
}

std::string replyTopic(platform::SettingsStore& defaults) {
    if (auto stored = defaults.string(replyTopicKey); stored && !stored->empty()) return *stored;
    std::string made = newTopic();
    // Stored at once, so that later cards use the same topic and the buttons of earlier ones keep
    // pointing to it. An empty stored value counts as none and is replaced.
    defaults.set(replyTopicKey, made);
    return made;
}

std::string replyTopic() { return replyTopic(*AppDefaults::store()); }

std::optional<std::string> failure(std::optional<long> status) {
    if (!status) return L("보내지 못했어요. 인터넷 연결을 확인해 주세요.");
    // No status means that no HTTP answer came. Only 200 to 299 is success, so a redirect such as
    // 302 is reported with its number.
    if (*status >= 200 && *status <= 299) return std::nullopt;
    return L("보내지 못했어요 (응답 %lld).", static_cast<long long>(*status));
}

void send(std::string_view title, std::string_view body, const AssistantSettings& settings, Sent done) {
    send(title, body, settings, httpsTransport(), std::move(done));
}

void send(std::string_view title, std::string_view body, const AssistantSettings& settings,
          const Transport& transport, Sent done) {
    const bool pushover = settings.phoneService.get() == PhoneService::pushover;
    const auto request = pushover
                             ? pushoverRequest(settings.pushoverUser.get(), settings.pushoverToken.get(), title, body)
                             : ntfyRequest(settings.ntfyTopic.get(), title, body);
    if (!request) {
        // Here `done` runs before send() returns, and the transport is not called.
        done(pushover ? L("Pushover 사용자 키와 앱 토큰을 넣어 주세요.")
                      : L("구독 주소(토픽)가 없어서 보내지 않았어요."));
        return;
    }
    // `done` moves into the callback because the parameter is gone once send() returns, while the
    // status may come later.
    transport(*request, [done = std::move(done)](std::optional<long> status) { done(failure(status)); });
}

}  // namespace kettlemoor::Phone
