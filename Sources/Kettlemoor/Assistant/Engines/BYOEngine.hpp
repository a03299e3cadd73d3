#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"

namespace kettlemoor {

// The user's own AI. With the API method it asks the provider's API with the user's stored key.
// With the command-line method it runs the provider's program (Claude Code, Codex, Gemini CLI)
// once per question: the program gets an argument vector, never a shell, runs in an empty
// private folder, and receives the question's prompt on its standard input.
class BYOEngine : public ChatEngine {
public:
    using Environment = std::map<std::string, std::string>;

    BYOEngine(BYOProvider provider, BYOSettings::Method method, std::string model, ChatEngine* fallback = nullptr);

    BYOProvider provider() const { return provider_; }
    const std::string& model() const { return model_; }

    // The program to run instead of looking in the usual places.
    std::optional<std::string> program;
    // The environment the program is looked up in and started with; the process's by default.
    Environment environment;
    double timeout = 120;
    // Runs the program with every tool and tool server switched off, for prompts that carry text
    // anyone may have written (page titles). Only Claude Code can be run so; the other programs
    // are then not run at all.
    bool withoutTools = false;
    // The stored API key, or none; the desktop keyring's by default.
    std::function<std::optional<std::string>()> key;
    platform::HttpsTransport transport = BYOAPIClient::sessionTransport(25);

    bool strong() const override { return true; }
    ChatReply answer(const ChatRequest& request) override;
    // One answer to a system text and a prompt of the caller's own, without the fallback.
    ChatReply reply(const std::string& instructions, const std::string& prompt) const;

    // The provider's program found where it is looked for, or none.
    std::optional<std::string> programPath() const;

private:
    ChatReply askProgram(const std::string& instructions, const std::string& prompt) const;
    ChatReply askAPI(const std::string& instructions, const std::string& prompt) const;

    BYOProvider provider_;
    BYOSettings::Method method_;
    std::string model_;
    ChatEngine* fallback_;
};

}  // namespace kettlemoor
