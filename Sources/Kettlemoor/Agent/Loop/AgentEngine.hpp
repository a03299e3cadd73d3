#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"

namespace kettlemoor {

// "claude", "codex", "gemini"
std::string_view programName(BYOProvider provider);

// One answer from the user's own AI that must be a JSON object shaped by a schema.
class StructuredEngine {
public:
    virtual ~StructuredEngine() = default;
    // Throws ChatError, whose message() is what the user is told.
    virtual nlohmann::json structured(const std::string& system, const std::string& prompt, const nlohmann::json& schema,
                                      bool reviewer) = 0;
};

// The road through the user's signed-in command-line program: one child run in a private work
// folder, with the program's tools and tool servers switched off.
class AgentCLIEngine final : public StructuredEngine {
public:
    using Environment = std::map<std::string, std::string>;
    using RunResult = ChatGPTCharacterClient::RunResult;
    using Runner = std::function<RunResult(const std::vector<std::string>& args, const Environment& env,
                                           const std::optional<std::filesystem::path>& cwd,
                                           const std::optional<std::string>& input, double timeout)>;

    explicit AgentCLIEngine(BYOProvider provider, Environment environment = processEnvironment(),
                            Runner runner = defaultRunner());

    nlohmann::json structured(const std::string& system, const std::string& prompt, const nlohmann::json& schema,
                              bool reviewer) override;

    // The program named after the provider: in PATH, then the usual install folders.
    static std::optional<std::string> programPath(BYOProvider provider, const Environment& environment);
    static std::vector<std::string> claudeArguments(std::string_view help, const std::string& system);
    static std::vector<std::string> codexArguments(const std::filesystem::path& workdir,
                                                   const std::filesystem::path& lastMessage);
    // The last JSON object a program printed, read from the bottom up.
    static std::optional<nlohmann::json> lastJSON(std::string_view output);

    // A Claude Code program's help text, run once per path and kept when it shows the safety
    // switches; throws ChatError otherwise.
    static std::string cachedHelp(const std::string& path, const std::function<RunResult()>& runHelp);

    static Environment processEnvironment();
    static Runner defaultRunner();

private:
    Environment childEnvironment(const std::string& path) const;
    void checkCodexLogin(const std::string& path, const Environment& env, const std::filesystem::path& workdir) const;

    BYOProvider provider_;
    Environment environment_;
    Runner runner_;
};

}  // namespace kettlemoor
