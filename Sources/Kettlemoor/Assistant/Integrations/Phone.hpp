#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

class AssistantSettings;

// Short notices pushed to the user's phone through the public ntfy service (a topic the phone
// subscribes to) or the user's own Pushover account. Whether a push is wanted is the caller's
// choice: send looks at neither the phone switch nor the chosen events.
namespace Phone {

// One ready HTTP POST. The body may carry the Pushover token and user key: a request is never
// logged or shown.
struct Request {
    std::string url;
    std::string contentType;
    std::string body;
    double timeoutSeconds = 15;
    friend bool operator==(const Request&, const Request&) = default;
};

// The ntfy service: JSON is posted to its root, and a phone subscribes to the base address
// followed by the topic.
inline constexpr std::string_view ntfyBase = "https://ntfy.sh/";
inline constexpr std::string_view pushoverEndpoint = "https://api.pushover.net/1/messages.json";
// Where the user finds their user key and makes an application token.
inline constexpr std::string_view pushoverSite = "pushover.net";

// The HTTP status of the answer (0 for an answer that is no HTTP answer), or none when the
// transfer failed or ran out of time. Handed to `done` on the main queue.
using Answered = std::function<void(std::optional<long> status)>;
// Carries one request; the answer's body is never read.
using Transport = std::function<void(const Request& request, Answered done)>;
// None when the service accepted the push; otherwise the Korean text to show.
using Sent = std::function<void(std::optional<std::string> failure)>;

// {"topic", "title", "message", "tags": ["computer"]} to the ntfy root; none without a topic.
std::optional<Request> ntfyRequest(std::string_view topic, std::string_view title, std::string_view body);
// The form token=…&user=…&title=…&message=… to the messages endpoint; none when the user key or
// the token is empty.
std::optional<Request> pushoverRequest(std::string_view user, std::string_view token, std::string_view title,
                                       std::string_view body);

// "bramblewick-" and 16 characters drawn uniformly from "abcdefghijkmnpqrstuvwxyz23456789" by the
// system's secure random source.
std::string newTopic();

// The answer a button of an approval-card push posts to the reply topic.
enum class Reply : std::uint8_t { reject, later };
// "reject", "later": the word that starts the button's body.
std::string_view word(Reply reply);

// The ntfy notice of a waiting approval card, posted to the ntfy root, with the buttons "거절"
// and "나중에" that post "<word>:<card id>" to the reply topic. None for an empty topic, or a
// reply topic that is empty or holds anything but ASCII letters, digits, "-" and "_": it becomes
// part of a URL.
std::optional<Request> cardRequest(std::string_view topic, std::string_view title, std::string_view body,
                                   std::string_view cardID, std::string_view replyTopic);
// The program's own topic the card buttons answer to, kept under "assistant.phone.replyTopic";
// made with newTopic() and stored on the first read.
std::string replyTopic(platform::SettingsStore& defaults);
// Over AppDefaults::store().
std::string replyTopic();

// What a push's answer means to the user.
std::optional<std::string> failure(std::optional<long> status);

// Pushes through the service the settings choose. Reads the settings at once (main thread);
// `done` runs on the main queue when the answer is in.
void send(std::string_view title, std::string_view body, const AssistantSettings& settings, Sent done);
void send(std::string_view title, std::string_view body, const AssistantSettings& settings,
          const Transport& transport, Sent done);

// The program's transport: https only, no redirects, 15 seconds for the whole transfer, on a
// background thread; the answer comes back on the main queue.
Transport httpsTransport();

}  // namespace Phone

}  // namespace kettlemoor
