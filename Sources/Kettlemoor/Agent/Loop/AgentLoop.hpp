#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"
#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"

namespace kettlemoor {

// One tool run with the user's AI reached by API key: the model is asked, the tools it calls are
// run by the host, their answers go back, until the model answers without calls or a limit is
// reached. Everything happens on the thread that calls run, so the host never sees another
// thread; only cancel may come from elsewhere. Used once.
struct AgentLoop {
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using OnEvent = std::function<void(const LoopEvent&)>;

    // What one reply of the model holds.
    struct Turn {
        std::string text;
        std::vector<ToolCall> calls;
        // The items the reply adds to the conversation, in the provider's own form.
        nlohmann::json output = nlohmann::json::array();
    };

    BYOAPIClient client;
    std::string model;
    std::string system;
    std::vector<AgentTool> tools;
    ToolHost& host;
    LoopLimits limits;
    Clock now = [] { return std::chrono::system_clock::now(); };
    OnEvent onEvent;
    std::atomic<bool> cancelled = false;

    // Runs to the end on the calling thread. Never throws.
    LoopStop run(const std::string& prompt);
    // From any thread: the run ends with cancelled before its next model or tool call.
    void cancel() { cancelled = true; }

    // None when the body is not a reply the run can go on from.
    static std::optional<Turn> parse(BYOProvider provider, std::string_view body);
    // The few words shown with a tool event: the site of a web address, else the call's main value.
    static std::string note(const nlohmann::json& input);

private:
    LoopStop loop(const std::string& prompt);
    // Throws ChatError.
    Turn call(const nlohmann::json& messages) const;
    bool offers(const std::string& name) const;
};

}  // namespace kettlemoor
