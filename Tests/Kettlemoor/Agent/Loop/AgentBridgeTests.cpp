/*
 * Covers a server that offers agent tools over JSON-RPC, one message per line, and the relay that
 * joins a pair of file descriptors to its socket. The first tests hand lines straight to the
 * server and look at answers, host calls and step counts. The later ones start it on a socket in a
 * temporary folder, run the relay on another thread and talk through pipes; the relay must present
 * the token before any request is answered. The last tests take the helpers one by one: address
 * length, text comparison and line reading.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Kettlemoor/Agent/Loop/AgentBridge.hpp"
#include "Kettlemoor/Agent/Loop/AgentBridgeServer.hpp"
#include "Platform/PrivateSocket.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

// Stands in for the real tools and keeps every call it gets. Only finish returns a stop; the other
// names return a result and let the run go on.
struct RecordingHost : ToolHost {
    std::vector<ToolCall> calls;
    ToolOutcome run(const ToolCall& call) override {
        calls.push_back(call);
        // value() throws on anything but an object. That holds here because the server passes an
        // empty object when the arguments are something else.
        if (call.name == "finish") return {"끝", LoopStop::finished(call.input.value("say", ""))};
        return {"결과 " + call.name, std::nullopt};
    }
};

// Runs the work at once on the calling thread, so a tool call is complete when handle returns. The
// underscore is there because inline is a keyword.
const auto inline_ = [](std::function<void()> work) { work(); };

std::vector<AgentTool> offered() { return AgentTools::available(false, false); }

// A request that gets no answer comes back as a null value, which matches none of the expected
// results.
json reply(AgentBridgeServer& server, const json& request) {
    const auto line = server.handle(request.dump());
    return line ? json::parse(*line) : json();
}

json callRequest(int id, const std::string& name, json arguments = json::object()) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"},
            {"params", {{"name", name}, {"arguments", std::move(arguments)}}}};
}

// Tool results and tool failures have the same shape and differ only in the isError flag.
json toolText(const std::string& text, bool isError) {
    return {{"content", json::array({json{{"type", "text"}, {"text", text}}})}, {"isError", isError}};
}

TEST(AgentBridgeServer, AnswersEachRequestByTheProtocol) {
    struct Case { std::string line; std::optional<json> expected; };
    // Text that does not parse and JSON that is not an object get the same error. No id could be
    // read, so it is null.
    const json parseError = {{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", "Parse error"}}}};
    const auto notFound = [](json id) {
        return json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", -32601}, {"message", "Method not found"}}}};
    };
    const json serverInfo = {{"capabilities", {{"tools", json::object()}}},
                             {"serverInfo", {{"name", "tessel"}, {"version", "1"}}}};
    auto initialized = [&](const std::string& version) {
        json result = serverInfo;
        result["protocolVersion"] = version;
        return json{{"jsonrpc", "2.0"}, {"id", 1}, {"result", result}};
    };
    // Without an id, or with a null one, a message is a notification: it gets no answer, and even
    // a finish call is not run. Any other id is echoed as it came, be it a number, text or an
    // array. A client's protocol version is repeated if it is text, otherwise the server names its
    // own. An unknown tool is reported as a result with isError set, not as a protocol error.
    const Case cases[] = {
        {"not json", parseError},
        {"", parseError},
        {"[1,2]", parseError},
        {"\"text\"", parseError},
        {"{}", std::nullopt},
        {R"({"jsonrpc":"2.0","method":"ping"})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":null,"method":"tools/call","params":{"name":"finish"}})", std::nullopt},
        {R"({"id":7,"method":"ping"})", json{{"jsonrpc", "2.0"}, {"id", 7}, {"result", json::object()}}},
        {R"({"id":"a","method":"ping"})", json{{"jsonrpc", "2.0"}, {"id", "a"}, {"result", json::object()}}},
        {R"({"id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})", initialized("2024-11-05")},
        {R"({"id":1,"method":"initialize","params":{"protocolVersion":3}})", initialized("2025-06-18")},
        {R"({"id":1,"method":"initialize","params":[]})", initialized("2025-06-18")},
        {R"({"id":2,"method":"resources/list"})", notFound(2)},
        {R"({"id":2})", notFound(2)},
        {R"({"id":[1],"method":5})", notFound(json::array({1}))},
        {R"({"id":3,"method":"tools/call","params":{"name":"web_open"}})",
         json{{"jsonrpc", "2.0"}, {"id", 3}, {"result", toolText("unknown_tool: web_open", true)}}},
        {R"({"id":3,"method":"tools/call","params":{"name":7}})",
         json{{"jsonrpc", "2.0"}, {"id", 3}, {"result", toolText("unknown_tool: ", true)}}},
    };
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    for (const auto& c : cases) {
        const auto line = server.handle(c.line);
        if (!c.expected) {
            EXPECT_FALSE(line) << c.line;
            continue;
        }
        ASSERT_TRUE(line) << c.line;
        // Messages are separated by line ends, so an answer that contained one would be read as
        // two.
        EXPECT_EQ(line->find('\n'), std::string::npos) << c.line;
        EXPECT_EQ(json::parse(*line), *c.expected) << c.line;
    }
    EXPECT_TRUE(host.calls.empty());
    // Unknown tools never reached the host and did not use up any of the step budget.
    EXPECT_EQ(server.steps(), 0);
}

TEST(AgentBridgeServer, ListsTheOfferedToolsInOrder) {
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    const json tools = reply(server, {{"id", 1}, {"method", "tools/list"}})["result"]["tools"];
    // The position matters as well as the content: act comes first and finish last of the four.
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_EQ(tools[0]["name"], "act");
    EXPECT_EQ(tools[3]["name"], "finish");
    EXPECT_EQ(tools[3]["inputSchema"]["required"], json::array({"say"}));
}

TEST(AgentBridgeServer, CallsTheHostWithTheRequestAndCountsSteps) {
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    EXPECT_EQ(reply(server, callRequest(12, "ask_owner", {{"question", "어느 쪽?"}}))["result"],
              toolText("결과 ask_owner", false));
    auto notAnObject = callRequest(13, "handoff");
    // Arguments that are not an object are replaced by an empty one, and the call still runs and
    // counts.
    notAnObject["params"]["arguments"] = "x";
    reply(server, notAnObject);
    ASSERT_EQ(host.calls.size(), 2u);
    // The numeric id 12 arrives at the host as text.
    EXPECT_EQ(host.calls[0].id, "12");
    EXPECT_EQ(host.calls[0].input, json({{"question", "어느 쪽?"}}));
    EXPECT_EQ(host.calls[1].input, json::object());
    EXPECT_EQ(server.steps(), 2);
}

TEST(AgentBridgeServer, StopsAtTheBudgetAndKeepsTheFirstStop) {
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    server.setMaxSteps(3);
    int stops = 0;
    server.onStop = [&] { ++stops; };
    EXPECT_EQ(reply(server, callRequest(1, "finish", {{"say", "다 했어"}}))["result"], toolText("끝", false));
    // After a stop, later calls are turned away before they reach the host. They do not add to the
    // steps, and neither replace the first stop nor announce it again.
    EXPECT_EQ(reply(server, callRequest(2, "finish", {{"say", "또"}}))["result"], toolText("run_stopped", true));
    EXPECT_EQ(server.lastStop(), LoopStop::finished("다 했어"));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(server.steps(), 1);

    RecordingHost second;
    AgentBridgeServer budget(offered(), second, inline_);
    budget.setMaxSteps(3);
    // Three calls use up the budget. The fourth and fifth are refused without reaching the host
    // but are still counted, so the host saw 3 calls while steps() says 5.
    for (int i = 1; i <= 3; ++i) reply(budget, callRequest(i, "act"));
    EXPECT_EQ(reply(budget, callRequest(4, "act"))["result"], toolText("budget_exhausted", true));
    EXPECT_EQ(reply(budget, callRequest(5, "act"))["result"], toolText("budget_exhausted", true));
    EXPECT_EQ(second.calls.size(), 3u);
    EXPECT_EQ(budget.steps(), 5);
}

// A private folder for the sockets of one test.
struct SocketFolder {
    std::filesystem::path path;
    SocketFolder() {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        // It creates the folder with mode 0700, and the short path under /tmp leaves room for a
        // socket address.
        char name[] = "/tmp/bw-bridge-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~SocketFolder() { std::filesystem::remove_all(path); }
};

// Owns both ends of a pipe. A closed end is set to -1, so closing early in a test and again in the
// destructor is harmless. The members hide the system calls of the same name, hence the leading
// colons.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) read = ends[0], write = ends[1];
    }
    ~Pipe() { closeRead(), closeWrite(); }
    void closeRead() { if (read >= 0) ::close(read), read = -1; }
    void closeWrite() { if (write >= 0) ::close(write), write = -1; }
    // Returns only when every write end is closed, so the caller has to close its own first.
    std::string readAll() {
        std::string all;
        char chunk[4096];
        ssize_t got;
        while ((got = ::read(read, chunk, sizeof chunk)) > 0) all.append(chunk, static_cast<std::size_t>(got));
        return all;
    }
};

TEST(AgentBridge, RelaysBothWaysThroughAPrivateSocket) {
    // Declared before the server, so it is destroyed after it and the folder outlives the socket
    // inside.
    SocketFolder folder;
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    // This subfolder does not exist yet; start() has to create it with the private mode checked
    // below.
    server.directory = folder.path / "Agent";
    const auto endpoint = server.start();
    // 64 hex digits stand for 32 bytes.
    EXPECT_EQ(endpoint.token.size(), 64u);
    EXPECT_EQ(endpoint.token.find_first_not_of("0123456789abcdef"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(server.directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(endpoint.socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Pipe input, output;
    // The relay blocks until one side ends, so it needs a thread of its own.
    auto relayed = std::async(std::launch::async, [&] {
        return AgentBridge::relay(endpoint.socketPath, endpoint.token, input.read, output.write);
    });
    // Three lines go in but only two answers come out, because the notification in the middle has
    // no id. The loop below therefore waits for two line ends.
    const std::string requests = json{{"id", 1}, {"method", "ping"}}.dump() + "\n" +
                                 R"({"method":"notifications/initialized"})" "\n" +
                                 callRequest(2, "finish", {{"say", "안녕"}}).dump() + "\n";
    ASSERT_TRUE(AgentBridge::writeAll(input.write, requests));
    // The server answers both requests before the relay sees the end of its input.
    std::string answered;
    char chunk[4096];
    while (std::count(answered.begin(), answered.end(), '\n') < 2) {
        // A read may return part of an answer or both at once, so the pieces are collected until
        // the count is right.
        const ssize_t got = ::read(output.read, chunk, sizeof chunk);
        ASSERT_GT(got, 0);
        answered.append(chunk, static_cast<std::size_t>(got));
    }
    // The end of input is what lets the relay finish with 0; get() would otherwise wait.
    input.closeWrite();
    EXPECT_EQ(relayed.get(), 0);

    const auto lineEnd = answered.find('\n');
    EXPECT_EQ(json::parse(answered.substr(0, lineEnd)), json({{"jsonrpc", "2.0"}, {"id", 1}, {"result", json::object()}}));
    // The length leaves out the final line end. For "a\nb\n" the size is 4 and lineEnd is 1, so
    // this takes one character from position 2, which is "b".
    EXPECT_EQ(json::parse(answered.substr(lineEnd + 1, answered.size() - lineEnd - 2))["result"], toolText("끝", false));
    EXPECT_EQ(server.lastStop(), LoopStop::finished("안녕"));

    server.stop();
    // stop() also removes the socket file.
    EXPECT_FALSE(std::filesystem::exists(endpoint.socketPath));
}

// A data folder deep in a long path (a long TMPDIR or home): the socket goes to a private folder
// whose path leaves room for the address, and the relay reaches it there.
TEST(AgentBridge, ASocketFolderTooDeepForAnAddressFallsBackToAShortPrivateOne) {
    SocketFolder folder;
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    // The folder name alone takes 100 characters, so the full socket path exceeds the 103 an
    // address can hold.
    server.directory = folder.path / std::string(100, 'd') / "Agent";
    const auto endpoint = server.start();
    // The reported path is the one really used, so a client must take it from the endpoint and not
    // derive it from directory.
    EXPECT_TRUE(AgentBridge::address(endpoint.socketPath)) << endpoint.socketPath;
    const std::filesystem::path nearer = std::filesystem::path(endpoint.socketPath).parent_path();
    EXPECT_NE(nearer, server.directory);
    EXPECT_TRUE(platform::privatesocket::isPrivateFolder(nearer)) << nearer;
    struct stat info {};
    ASSERT_EQ(::stat(endpoint.socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Pipe input, output;
    auto relayed = std::async(std::launch::async, [&] {
        return AgentBridge::relay(endpoint.socketPath, endpoint.token, input.read, output.write);
    });
    ASSERT_TRUE(AgentBridge::writeAll(input.write, R"({"id":1,"method":"ping"})" "\n"));
    std::string answered;
    char chunk[256];
    while (answered.find('\n') == std::string::npos) {
        const ssize_t got = ::read(output.read, chunk, sizeof chunk);
        ASSERT_GT(got, 0);
        answered.append(chunk, static_cast<std::size_t>(got));
    }
    input.closeWrite();
    EXPECT_EQ(relayed.get(), 0);
    // The line end is still attached here; the parser accepts white space after the value.
    EXPECT_EQ(json::parse(answered), json({{"jsonrpc", "2.0"}, {"id", 1}, {"result", json::object()}}));

    server.stop();
    EXPECT_FALSE(std::filesystem::exists(endpoint.socketPath));
}

TEST(AgentBridge, AServerThatClosesEndsTheRelay) {
    SocketFolder folder;
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    server.directory = folder.path;
    const auto endpoint = server.start();
    Pipe input, output;
    auto relayed = std::async(std::launch::async, [&] {
        return AgentBridge::relay(endpoint.socketPath, endpoint.token, input.read, output.write);
    });
    // The relay is connected once a request comes back.
    ASSERT_TRUE(AgentBridge::writeAll(input.write, R"({"id":1,"method":"ping"})" "\n"));
    char chunk[256];
    ASSERT_GT(::read(output.read, chunk, sizeof chunk), 0);
    // The input pipe is still open at this point, so only the closing of the socket can end the
    // relay.
    server.stop();
    EXPECT_EQ(relayed.get(), 0);
}

TEST(AgentBridge, RefusesAConnectionWithoutTheToken) {
    SocketFolder folder;
    RecordingHost host;
    AgentBridgeServer server(offered(), host, inline_);
    server.directory = folder.path;
    const auto endpoint = server.start();

    // A wrong token of the right length, a correct one cut short by a character, and an empty one.
    // A comparison that stopped at the shorter text would let the last two through.
    for (const std::string& wrong : {std::string(64, '0'), endpoint.token.substr(0, 63), std::string()}) {
        Pipe input, output;
        auto relayed = std::async(std::launch::async, [&] {
            return AgentBridge::relay(endpoint.socketPath, wrong, input.read, output.write);
        });
        ASSERT_TRUE(AgentBridge::writeAll(input.write, callRequest(1, "finish", {{"say", "x"}}).dump() + "\n"));
        // The server ends the connection without a word; the relay then ends too.
        EXPECT_EQ(relayed.get(), 0) << wrong;
        // The relay only borrowed this descriptor and the test still holds it open. Without
        // closing it, readAll would never see the end.
        output.closeWrite();
        EXPECT_EQ(output.readAll(), "") << wrong;
    }
    // A first line that is no token object is refused the same way.
    const auto record = AgentBridge::address(endpoint.socketPath);
    const int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(raw, reinterpret_cast<const sockaddr*>(&*record), sizeof *record), 0);
    // Connects without the relay, so the first line is a well-formed request where the token
    // should be. Neither it nor the second line is answered.
    ASSERT_TRUE(AgentBridge::writeAll(raw, R"({"id":1,"method":"ping"})" "\n" R"({"id":2,"method":"ping"})" "\n"));
    char chunk[64];
    // A read of 0 means the server closed the connection without sending anything.
    EXPECT_EQ(::read(raw, chunk, sizeof chunk), 0);
    ::close(raw);
    // The rejected connections did send a finish call. An empty list and no stop show that it was
    // never run.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(server.lastStop(), std::nullopt);
}

TEST(AgentBridge, RelayFailsWhenTheServerCannotBeReached) {
    SocketFolder folder;
    Pipe input, output;
    // The pipes stay open and unused: failing to connect returns 1 without waiting for input.
    EXPECT_EQ(AgentBridge::relay((folder.path / "none.sock").string(), "t", input.read, output.write), 1);
    // With the slash the path is 104 bytes, one more than an address takes, so this fails before
    // any connection is tried.
    EXPECT_EQ(AgentBridge::relay("/" + std::string(103, 'a'), "t", input.read, output.write), 1);
}

TEST(AgentBridge, RelayWithoutATokenSaysSoAndExitsWithTwo) {
    // The cast gives both list elements the same type, which the loop needs to deduce it.
    for (const char* token : {static_cast<const char*>(nullptr), ""}) {
        const testsupport::ScopedVariable set{"TESSEL_BRIDGE_TOKEN", token};
        // This form of relay reads the token from the environment and ends the process when there
        // is none. EXPECT_EXIT runs it in a child process and matches the message on its error
        // output.
        EXPECT_EXIT(AgentBridge::relay("/tmp/none.sock"), testing::ExitedWithCode(2), "TESSEL_BRIDGE_TOKEN 이 없어요");
    }
}

TEST(AgentBridge, AddressesFitTheSocketRecord) {
    // 103 bytes is the longest path accepted, which leaves a byte for the terminator in a 104-byte
    // field. Linux has room for a few more, but the limit is the same everywhere.
    EXPECT_TRUE(AgentBridge::address(std::string(103, 'a')));
    EXPECT_FALSE(AgentBridge::address(std::string(104, 'a')));
}

TEST(AgentBridge, SameComparesWholeTexts) {
    struct Case { std::string a, b; bool same; };
    // A text that is only the beginning of the other does not match, and two empty texts do.
    // Ruling out an empty token is therefore up to the real token never being empty.
    const Case cases[] = {{"abc", "abc", true}, {"abc", "abd", false}, {"abc", "ab", false}, {"", "", true},
                          {"토큰", "토큰", true}};
    for (const auto& c : cases) EXPECT_EQ(AgentBridge::same(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(AgentBridge, LineReaderSplitsLinesAndGivesUpOnAnEndlessOne) {
    Pipe pipe;
    std::thread writer([&] {
        // The last piece has no line end, and closing the pipe cuts it off.
        AgentBridge::writeAll(pipe.write, "one\ntwo\npartial");
        pipe.closeWrite();
    });
    AgentBridge::LineReader reader(pipe.read);
    const auto never = [] { return false; };
    EXPECT_EQ(reader.next(never), "one");
    EXPECT_EQ(reader.next(never), "two");
    EXPECT_EQ(reader.next(never), std::nullopt);  // the unterminated rest is dropped
    writer.join();

    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    // Just over 4 MiB without a line end. The writer needs its own thread because it blocks as
    // soon as the socket buffer is full.
    std::thread flood([&] { AgentBridge::writeAll(ends[1], std::string(4'194'304 + 10, 'x')); });
    AgentBridge::LineReader endless(ends[0]);
    // The reader gives up on the line instead of collecting it without bound, and reports it like
    // the end of input.
    EXPECT_EQ(endless.next(never), std::nullopt);
    ::close(ends[0]);
    // The reading end is closed before the join. A writer still blocked on a full buffer then gets
    // an error and returns, whereas joining first could wait forever.
    flood.join();
    ::close(ends[1]);
}

}  // namespace
}  // namespace kettlemoor
