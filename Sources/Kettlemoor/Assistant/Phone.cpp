#include "Kettlemoor/Assistant/Phone.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/GroupDraw/DrawRandom.hpp"
#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor::Phone {

using tessel::L;

std::optional<Request> ntfyRequest(std::string_view topic, std::string_view title, std::string_view body) {
    const nlohmann::json message{
        {"topic", topic}, {"title", title}, {"message", body}, {"tags", nlohmann::json::array({"computer"})}};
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
        for (int i = 0; i < 8; ++i, bits >>= 5) topic.push_back(alphabet[bits & 31]);
    }
    return topic;
}

std::optional<std::string> failure(std::optional<long> status) {
    if (!status) return L("보내지 못했어요. 인터넷 연결을 확인해 주세요.");
    if (*status >= 200 && *status <= 299) return std::nullopt;
    return L("보내지 못했어요 (응답 %lld).", static_cast<long long>(*status));
}

void send(std::string_view title, std::string_view body, const AssistantSettings& settings, Sent done) {
    send(title, body, settings, httpsTransport(), std::move(done));
}

void send(std::string_view title, std::string_view body, const AssistantSettings& settings,
          const Transport& transport, Sent done) {
    const auto request = settings.phoneService.get() == PhoneService::pushover
                             ? pushoverRequest(settings.pushoverUser.get(), settings.pushoverToken.get(), title, body)
                             : ntfyRequest(settings.ntfyTopic.get(), title, body);
    if (!request) {
        done(L("Pushover 사용자 키와 앱 토큰을 넣어 주세요."));
        return;
    }
    transport(*request, [done = std::move(done)](std::optional<long> status) { done(failure(status)); });
}

}  // namespace kettlemoor::Phone
