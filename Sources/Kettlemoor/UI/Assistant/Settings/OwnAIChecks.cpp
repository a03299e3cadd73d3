/*
 * Supplies the working checks behind the settings page's connection buttons: trying a key, finding
 * a provider's program and putting a short question to it.
 */
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"

#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"

namespace kettlemoor {

namespace {

// How long the short test of a command-line program may take.
constexpr double programCheckLimit = 25;

}  // namespace

OwnAIChecks OwnAIChecks::live() {
    OwnAIChecks checks;
    checks.key = [](BYOProvider provider, const std::string& key) -> KeyOutcome {
        // A thrown ChatError becomes an ordinary outcome, so the caller reads success and failure
        // from one variant.
        try {
            return BYOAPIClient(provider, key).check();
        } catch (const ChatError& error) {
            return error;
        }
    };
    checks.programPath = [](BYOProvider provider) {
        return BYOEngine(provider, BYOSettings::Method::cli, std::string(defaultModel(provider))).programPath();
    };
    checks.program = [](BYOProvider provider, const std::string& model) -> std::optional<std::string> {
        BYOEngine engine(provider, BYOSettings::Method::cli, model);
        engine.timeout = programCheckLimit;
        ChatRequest request;
        // What the program replies does not matter: any answer other than a ChatError, given
        // within the 25-second limit, means it works, and that is returned as none.
        request.question = "OK";
        request.maxCharacters = 20;
        const ChatReply reply = engine.answer(request);
        if (const auto* error = std::get_if<ChatError>(&reply)) return error->message();
        return std::nullopt;
    };
    return checks;
}

}  // namespace kettlemoor
