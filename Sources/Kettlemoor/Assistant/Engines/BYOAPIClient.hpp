#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"
#include "Platform/Net/Https.hpp"

namespace kettlemoor {

// The HTTPS API of the user's AI provider, reached with the user's own API key. Every call blocks
// its thread until the provider answers; every failure is thrown as a ChatError whose message is
// what the user is told. The key travels only in the provider's authentication headers.
class BYOAPIClient {
public:
    using Pause = std::function<void(double seconds)>;

    struct Answer {
        std::string text;
        std::string model;
    };
    struct Models {
        std::vector<std::string> names;  // the account's chat models, best first
        std::optional<std::string> note;  // set when the provider was reached but is busy
    };

    BYOAPIClient(BYOProvider provider, std::string key, platform::HttpsTransport transport = sessionTransport(25),
                 Pause pause = standardPause());

    BYOProvider provider() const { return provider_; }

    // A copy of the request with the provider's authentication headers.
    platform::HttpsRequest authorized(platform::HttpsRequest request) const;
    // The body of a status-200 answer. A busy provider, or one over its rate (not its quota), is
    // asked once more after the pause it asks for, unless that is over ten seconds.
    std::string send(const platform::HttpsRequest& request) const;

    // One plain answer of the model to the system text and the prompt.
    Answer answer(const std::string& model, const std::string& system, const std::string& prompt) const;
    // The chat models the key may use.
    Models check() const;

    // A JSON POST to the provider's API at path ("/v1/messages"), authorized.
    platform::HttpsRequest post(std::string_view path, const std::string& body, double timeoutSeconds) const;
    // Gemini's path of one model's answer.
    static std::string generatePath(const std::string& model);

    static ChatError failure(BYOProvider provider, int status, std::string_view body);
    static ChatError tooSlow(BYOProvider provider);
    // The text of a reply: none when it has none or is not a JSON object.
    static std::optional<std::string> parseReply(BYOProvider provider, std::string_view body);
    // The chat models of a model list, best first.
    static std::vector<std::string> chatModels(BYOProvider provider, std::string_view body);

    // Sends over HTTPS, allowing each exchange at most this long.
    static platform::HttpsTransport sessionTransport(double seconds);
    // Sleeps the seconds given, at most ten; not at all for a negative or non-finite value.
    static Pause standardPause();

private:
    platform::HttpsResponse exchange(const platform::HttpsRequest& request) const;

    BYOProvider provider_;
    std::string key_;
    platform::HttpsTransport transport_;
    Pause pause_;
};

}  // namespace kettlemoor
