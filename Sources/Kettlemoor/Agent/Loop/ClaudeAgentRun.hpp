#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"

namespace kettlemoor {

// One tool run through the user's Claude Code: the program runs locked down (no tools of its own,
// no other tool servers, no saved session) and reaches this run's tools only through the local
// tool server, whose token it gets in a private configuration file. Used once.
class ClaudeAgentRun {
public:
    using OnEvent = std::function<void(const LoopEvent&)>;

    struct StreamItem {
        struct Result {
            std::string text;
            bool isError;
            friend bool operator==(const Result&, const Result&) = default;
        };
        std::variant<LoopEvent, Result> value;
        friend bool operator==(const StreamItem&, const StreamItem&) = default;
    };

    static const std::vector<std::string>& requiredFlags();
    static std::string tooOld();

    ClaudeAgentRun(std::string system, std::vector<AgentTool> tools, ToolHost& host, LoopLimits limits,
                   std::optional<std::string> model, OnEvent onEvent);

    // The environment Claude Code is looked up in and started from.
    AgentCLIEngine::Environment environment = AgentCLIEngine::processEnvironment();
    // The program the tool server's relay is started as.
    std::string executable;
    std::filesystem::path socketDirectory;

    // Runs to the end on the calling thread, which also serves the host's tool calls and the
    // events, so the host never sees another thread. Never throws.
    LoopStop run(const std::string& prompt);
    // From any thread: ends the run with cancelled.
    void cancel();

    static std::optional<std::vector<std::string>> arguments(std::string_view help, const std::string& system,
                                                             const std::string& mcpConfig,
                                                             const std::optional<std::string>& model);
    static std::string mcpConfig(const std::string& executable, const std::string& socketPath, const std::string& token);
    static std::vector<StreamItem> parse(std::string_view line);
    static std::string note(const nlohmann::json& input);

    class Child;
    struct Inbox;

private:
    static LoopStop ending(const std::optional<StreamItem::Result>& result, const std::string& transcript);

    std::string system_;
    std::vector<AgentTool> tools_;
    ToolHost& host_;
    LoopLimits limits_;
    std::optional<std::string> model_;
    OnEvent onEvent_;

    std::shared_ptr<Inbox> inbox_;
    std::atomic<bool> cancelled_ = false;
    std::shared_ptr<Child> child_;
};

}  // namespace kettlemoor
