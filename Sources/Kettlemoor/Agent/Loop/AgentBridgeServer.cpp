/*
 * Answers JSON-RPC lines from one connection at a time and runs the tool calls on the host's
 * thread. start() prepares the folder, the socket and the token, then hands the listener to a
 * detached accept thread. That thread checks each connection, posts its lines one by one to
 * State::handle and waits for each answer before reading on. State has no lock, because work
 * reaches it through Post; Link carries what the accept thread and the server share. stop() only
 * flags the Link, shuts the connection down and removes the socket file, leaving the accept thread
 * to close the descriptors.
 */
#include "Kettlemoor/Agent/Loop/AgentBridgeServer.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <mutex>
#include <semaphore>
#include <system_error>
#include <thread>

#include "Kettlemoor/Agent/Loop/AgentBridge.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "Platform/PrivateSocket.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

using nlohmann::json;

// The run's tools and counters, to be used on the host's thread only. The host is held by
// reference, so it must outlive every call handled here.
struct AgentBridgeServer::State {
    State(std::vector<AgentTool> offered, ToolHost& toolHost) : tools(std::move(offered)), host(toolHost) {}

    std::vector<AgentTool> tools;
    ToolHost& host;
    std::int64_t maxSteps = std::numeric_limits<std::int64_t>::max();
    std::int64_t steps = 0;
    std::optional<LoopStop> lastStop;
    // Points at the server's public member instead of copying it, so a callback assigned after
    // construction is still found.
    std::function<void()>* onStop = nullptr;

    json call(const json& id, const json& params);
    std::optional<std::string> handle(std::string_view line);
};

// Owned jointly by the server and the accept thread, so the thread can finish after the server has
// let go. The listener, path and token are set before the thread starts and then only read;
// stopped and client change later and need the lock.
struct AgentBridgeServer::Link {
    int listener = -1;
    std::string path;
    std::string token;
    std::mutex lock;
    bool stopped = false;
    int client = -1;

    bool isStopped() {
        const std::scoped_lock guard(lock);
        return stopped;
    }
};

namespace {

[[noreturn]] void fail(int code) { throw std::system_error(code, std::generic_category()); }

// The socket's folder must be ours alone: made 0700 and checked, so that no other account can
// reach the socket or put something in its place.
void makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail(error.value());
    // create_directories leaves the mode of an existing folder as it was, and a new one depends on
    // the umask, so the mode is set in either case before the check.
    if (::chmod(folder.c_str(), 0700) != 0) fail(errno);
    if (!platform::privatesocket::isPrivateFolder(folder)) fail(EPERM);
}

// Where the socket goes when the chosen folder's path leaves no room for a socket address: the
// user's runtime folder when it is ours alone, else a private folder of this user in /tmp, as the
// hand-off between two starts of the program does.
std::filesystem::path shortFolder() {
    const std::filesystem::path runtime = "/run/user/" + std::to_string(::getuid());
    if (platform::privatesocket::isPrivateFolder(runtime)) return runtime;
    return "/tmp/kettlemoor-" + std::to_string(::getuid());
}

// A string id is taken without the quotes dump would add: "a1" gives a1, and the number 7 gives 7.
std::string idText(const json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

void serve(AgentBridgeServer::Link& link, int client, const std::weak_ptr<AgentBridgeServer::State>& weak,
           const AgentBridgeServer::Post& post) {
    AgentBridge::LineReader reader(client);
    const auto stop = [&link] { return link.isStopped(); };
    const auto first = reader.next(stop);
    if (!first) return;
    const json hello = tessel::jsondepth::parse(tessel::text::decodeUTF8(*first)).value;
    // A first line that is no object yields the end iterator, so it is refused just like an object
    // without a token. The connection then ends with no reply.
    const auto token = hello.is_object() ? hello.find("token") : hello.end();
    if (token == hello.end() || !token->is_string() || !AgentBridge::same(token->get<std::string>(), link.token))
        return;
    while (const auto line = reader.next(stop)) {
        std::optional<std::string> answer;
        std::binary_semaphore done(0);
        // The posted work refers to answer, line and done on this stack, so this thread must not
        // leave the round before the work has run.
        post([&] {
            // Once the state is gone there is no answer, but the semaphore is released all the
            // same; otherwise this thread would wait forever.
            if (const auto state = weak.lock()) answer = state->handle(*line);
            done.release();
        });
        done.acquire();
        if (answer && !AgentBridge::writeAll(client, *answer + "\n")) return;
    }
}

void acceptLoop(std::shared_ptr<AgentBridgeServer::Link> link, std::weak_ptr<AgentBridgeServer::State> weak,
                AgentBridgeServer::Post post) {
    while (!link->isStopped()) {
        pollfd watched{link->listener, POLLIN, 0};
        // The timeout brings the loop back to the stop check even when nobody connects.
        const int ready = ::poll(&watched, 1, 200);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const int client = ::accept4(link->listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        bool stopped;
        {
            // Reading the flag and recording the client under one lock leaves no gap: either
            // stop() came first and the connection is not served, or stop() finds the descriptor
            // and can shut it down.
            const std::scoped_lock guard(link->lock);
            stopped = link->stopped;
            link->client = client;
        }
        if (!stopped && platform::privatesocket::peerIsThisUser(client)) serve(*link, client, weak, post);
        {
            // Cleared before the close, so stop() cannot shut down a descriptor number the system
            // has since given to something else.
            const std::scoped_lock guard(link->lock);
            link->client = -1;
        }
        ::close(client);
    }
    ::close(link->listener);
}

}  // namespace

AgentBridgeServer::AgentBridgeServer(std::vector<AgentTool> tools, ToolHost& host, Post post)
    : state_(std::make_shared<State>(std::move(tools), host)), post_(std::move(post)) {
    state_->onStop = &onStop;
}

AgentBridgeServer::~AgentBridgeServer() { stop(); }

AgentBridgeServer::Post AgentBridgeServer::mainQueue() {
    return [](std::function<void()> work) { platform::MainQueue::shared().post(std::move(work)); };
}

void AgentBridgeServer::setMaxSteps(std::int64_t steps) { state_->maxSteps = steps; }
std::int64_t AgentBridgeServer::steps() const { return state_->steps; }
std::optional<LoopStop> AgentBridgeServer::lastStop() const { return state_->lastStop; }

AgentBridgeServer::Endpoint AgentBridgeServer::start() {
    stop();
    const std::filesystem::path folder = directory.empty() ? platform::files::dataFolder() / "Agent" : directory;
    makePrivateFolder(folder);
    const std::string uuid = platform::newUUID();
    // With a 36-character UUID the file name takes 45 bytes, which fits behind a folder path of up
    // to 57 bytes and a slash (103 in all). Eight characters of it make the name 17 bytes and
    // allow a folder of up to 85.
    std::string path = (folder / ("run-" + uuid + ".sock")).string();
    if (!AgentBridge::address(path)) path = (folder / ("run-" + uuid.substr(0, 8) + ".sock")).string();
    if (!AgentBridge::address(path)) {
        const std::filesystem::path nearer = shortFolder();
        std::cerr << folder.string() << "의 경로가 너무 길어서 그 안에 비서 연결 통로를 만들 수 없어요 (103바이트까지). 대신 "
                  << nearer.string() << "에 만들어요\n";
        makePrivateFolder(nearer);
        path = (nearer / ("run-" + uuid + ".sock")).string();
    }
    const auto record = AgentBridge::address(path);
    if (!record) fail(ENAMETOOLONG);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) fail(EIO);
    // The file mode is set between bind and listen, so no connection can be made before it holds.
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&*record), sizeof *record) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(listener, 1) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        const int code = errno ? errno : EIO;
        ::close(listener);
        ::unlink(path.c_str());
        fail(code);
    }
    auto link = std::make_shared<Link>();
    link->listener = listener;
    link->path = path;
    // Without an owner yet, the listener and its file have to be removed by hand when no token can
    // be made.
    try {
        link->token = AgentBridge::newToken();
    } catch (...) {
        ::close(listener);
        ::unlink(path.c_str());
        throw;
    }
    link_ = link;
    // A new start begins a new count and forgets the last stop; the step limit set earlier stays.
    state_->steps = 0;
    state_->lastStop.reset();
    // The thread holds the link strongly but the state weakly, so a thread still winding down does
    // not keep the state alive.
    std::thread(acceptLoop, link, std::weak_ptr<State>(state_), post_).detach();
    return {path, link->token};
}

void AgentBridgeServer::stop() {
    if (!link_) return;
    {
        // The shutdown wakes a reader waiting on the connection. The descriptor itself is closed
        // by the accept thread, which takes this same lock before giving it up.
        const std::scoped_lock guard(link_->lock);
        link_->stopped = true;
        if (link_->client >= 0) ::shutdown(link_->client, SHUT_RDWR);
    }
    ::unlink(link_->path.c_str());
    link_.reset();
}

std::optional<std::string> AgentBridgeServer::handle(std::string_view line) { return state_->handle(line); }

std::optional<std::string> AgentBridgeServer::reply(const json& id, const std::optional<json>& result,
                                                    const std::optional<RPCError>& error) {
    // An error takes precedence over a result, and when neither is given the result is an empty
    // object.
    json envelope = {{"jsonrpc", "2.0"}, {"id", id}};
    if (error) {
        envelope["error"] = {{"code", error->first}, {"message", error->second}};
    } else {
        envelope["result"] = result.value_or(json::object());
    }
    try {
        return envelope.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AgentBridgeServer::State::handle(std::string_view line) {
    const json request = tessel::jsondepth::parse(tessel::text::decodeUTF8(line)).value;
    if (request.is_discarded() || !request.is_object()) return reply(nullptr, std::nullopt, RPCError{-32700, "Parse error"});
    const auto id = request.find("id");
    // A request without an id, or with a null one, is treated as a notification: no reply goes
    // out, whatever its method is.
    if (id == request.end() || id->is_null()) return std::nullopt;
    const auto method = request.find("method");
    const auto paramsAt = request.find("params");
    const json params = paramsAt != request.end() && paramsAt->is_object() ? *paramsAt : json::object();
    if (method == request.end() || !method->is_string()) return reply(*id, std::nullopt, RPCError{-32601, "Method not found"});
    const auto& name = method->get_ref<const std::string&>();
    if (name == "initialize") {
        const auto version = params.find("protocolVersion");
        // The client's own protocol version is echoed back; the fixed one serves only when the
        // client names none as a string.
        return reply(*id, json{{"protocolVersion", version != params.end() && version->is_string() ? *version : json("2025-06-18")},
                               {"capabilities", {{"tools", json::object()}}},
                               {"serverInfo", {{"name", "tessel"}, {"version", "1"}}}});
    }
    if (name == "ping") return reply(*id, json::object());
    if (name == "tools/list") return reply(*id, json{{"tools", AgentTools::mcp(tools)}});
    if (name == "tools/call") return reply(*id, call(*id, params));
    return reply(*id, std::nullopt, RPCError{-32601, "Method not found"});
}

// Refusals are returned as tool results marked as errors, not as JSON-RPC errors. An unknown tool
// or a run already stopped is refused before the count and uses up no step.
json AgentBridgeServer::State::call(const json& id, const json& params) {
    const auto result = [](const std::string& text, bool isError) {
        return json{{"content", json::array({json{{"type", "text"}, {"text", text}}})}, {"isError", isError}};
    };
    const auto nameAt = params.find("name");
    const std::string name = nameAt != params.end() && nameAt->is_string() ? nameAt->get<std::string>() : "";
    const bool offered = std::any_of(tools.begin(), tools.end(), [&](const AgentTool& t) { return t.name == name; });
    if (!offered) return result("unknown_tool: " + name, true);
    if (lastStop) return result("run_stopped", true);
    // The count rises before the comparison: with a limit of 2 the third call makes it 3 and is
    // refused without reaching the host.
    if (++steps > maxSteps) return result("budget_exhausted", true);
    const auto arguments = params.find("arguments");
    const ToolCall toolCall{idText(id), name,
                            arguments != params.end() && arguments->is_object() ? *arguments : json::object()};
    const ToolOutcome outcome = host.run(toolCall);
    // The first stop is the one that stays. The call that caused it still returns its text as an
    // ordinary result; later calls get run_stopped.
    if (outcome.stop && !lastStop) {
        lastStop = outcome.stop;
        if (onStop && *onStop) (*onStop)();
    }
    return result(outcome.text, false);
}

}  // namespace kettlemoor
