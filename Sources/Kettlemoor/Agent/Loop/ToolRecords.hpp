#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// One call the model asked for. id pairs the result with the call (a provider's call id, or the
// tool server's request id).
struct ToolCall {
    std::string id;
    std::string name;
    nlohmann::json input = nlohmann::json::object();
};

// How a run ended.
struct LoopStop {
    struct Finished { std::string say; friend bool operator==(const Finished&, const Finished&) = default; };
    struct Asked {
        std::string question;
        std::vector<std::string> choices;
        friend bool operator==(const Asked&, const Asked&) = default;
    };
    struct HandedOff { std::string task; friend bool operator==(const HandedOff&, const HandedOff&) = default; };
    struct Failed { std::string message; friend bool operator==(const Failed&, const Failed&) = default; };
    struct Cancelled { friend bool operator==(const Cancelled&, const Cancelled&) = default; };
    struct Budget { friend bool operator==(const Budget&, const Budget&) = default; };

    std::variant<Finished, Asked, HandedOff, Failed, Cancelled, Budget> value;

    static LoopStop finished(std::string say) { return {Finished{std::move(say)}}; }
    static LoopStop asked(std::string question, std::vector<std::string> choices) {
        return {Asked{std::move(question), std::move(choices)}};
    }
    static LoopStop handedOff(std::string task) { return {HandedOff{std::move(task)}}; }
    static LoopStop failed(std::string message) { return {Failed{std::move(message)}}; }
    static LoopStop cancelled() { return {Cancelled{}}; }
    static LoopStop budget() { return {Budget{}}; }

    friend bool operator==(const LoopStop&, const LoopStop&) = default;
};

// What executing one call yields; a stop ends the run.
struct ToolOutcome {
    std::string text;
    std::optional<LoopStop> stop;
};

// A progress report of a running run.
struct LoopEvent {
    struct Tool {
        std::string name, note;
        friend bool operator==(const Tool&, const Tool&) = default;
    };
    struct Say { std::string text; friend bool operator==(const Say&, const Say&) = default; };
    struct Thinking { friend bool operator==(const Thinking&, const Thinking&) = default; };

    std::variant<Tool, Say, Thinking> value;

    static LoopEvent tool(std::string name, std::string note) { return {Tool{std::move(name), std::move(note)}}; }
    static LoopEvent say(std::string text) { return {Say{std::move(text)}}; }
    static LoopEvent thinking() { return {Thinking{}}; }

    friend bool operator==(const LoopEvent&, const LoopEvent&) = default;
};

struct LoopLimits {
    std::int64_t steps;
    double seconds;
};

// Executes the model's tool calls, on the main thread. A tool never throws: failures and
// refusals become the outcome's text.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    virtual ToolOutcome run(const ToolCall& call) = 0;
};

}  // namespace kettlemoor
