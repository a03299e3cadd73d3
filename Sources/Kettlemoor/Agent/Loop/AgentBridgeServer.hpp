#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Loop/ToolRecords.hpp"

namespace kettlemoor {

// The local tool server of one tool run: a Unix socket in a private folder through which the
// relay of an AI command-line program reaches the run's tools. A connection is served only when
// it comes from this user and its first line carries this run's token; then each line is one
// JSON-RPC 2.0 request (initialize, ping, tools/list, tools/call) answered by one line.
class AgentBridgeServer {
public:
    // Runs work on the thread the tool host lives on (the main queue in the program).
    using Post = std::function<void(std::function<void()>)>;

    struct Endpoint {
        std::string socketPath;
        std::string token;  // secret: handed to the relay's environment only
    };
    using RPCError = std::pair<int, std::string>;

    AgentBridgeServer(std::vector<AgentTool> tools, ToolHost& host, Post post = mainQueue());
    ~AgentBridgeServer();
    AgentBridgeServer(const AgentBridgeServer&) = delete;
    AgentBridgeServer& operator=(const AgentBridgeServer&) = delete;

    // The folder of the socket file; empty means the program's data folder + "Agent". When its
    // path is too long for a socket address, the socket goes into the user's runtime folder, or
    // a private folder of the user's in /tmp.
    std::filesystem::path directory;
    // Called once, on the host's thread, right after the first stop is recorded.
    std::function<void()> onStop;

    void setMaxSteps(std::int64_t steps);
    std::int64_t steps() const;
    std::optional<LoopStop> lastStop() const;

    // Listens on a new socket with a new token (stopping any current one). Throws
    // std::system_error with the POSIX error.
    Endpoint start();
    // Removes the socket and ends the connection being served. Safe to call when not listening.
    void stop();

    // One request line in, one reply line (without its line feed) out, or nothing.
    std::optional<std::string> handle(std::string_view line);
    static std::optional<std::string> reply(const nlohmann::json& id, const std::optional<nlohmann::json>& result,
                                            const std::optional<RPCError>& error = std::nullopt);

    static Post mainQueue();

    struct State;
    struct Link;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Link> link_;
    Post post_;
};

}  // namespace kettlemoor
