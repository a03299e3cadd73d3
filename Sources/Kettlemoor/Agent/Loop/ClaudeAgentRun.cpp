/*
 * Runs Claude Code as a child process for one agent run and turns its output into progress events
 * and a final stop. The run starts a local tool server, writes a configuration file that points
 * the child at it, and feeds the prompt through a pipe. A reader thread splits the child's output
 * into lines and posts them to the inbox, where the server's requests arrive too, so the thread
 * inside run() handles them one after another. A cancel, the time limit or the server's stop
 * signals the child, but the wait ends only when the reader reports that the child was reaped.
 * Only then is the outcome chosen and the server taken down.
 */
#include "Kettlemoor/Agent/Loop/ClaudeAgentRun.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"
#include "Kettlemoor/Agent/Loop/AgentBridge.hpp"
#include "Kettlemoor/Agent/Loop/AgentBridgeServer.hpp"
#include "Platform/ChildRuns.hpp"
#include "Platform/ChildSpawn.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Work for the run's own thread: the tool server's requests, the child's output lines and the
// end of the stream. Once closed, work runs at once on the poster's thread.
struct ClaudeAgentRun::Inbox {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    bool closed = false;

    void post(std::function<void()> item) {
        std::unique_lock guard(lock);
        if (closed) {
            // Released before the item runs, because the item may post again and the mutex is not
            // recursive.
            guard.unlock();
            item();
            return;
        }
        work.push_back(std::move(item));
        wake.notify_one();  // under the lock: the run cannot end and drop the inbox before this returns
    }
    // The next item, or nothing when the deadline passed first.
    std::optional<std::function<void()>> next(Clock::time_point deadline) {
        std::unique_lock guard(lock);
        // The predicate is checked before the clock counts, so an item already queued is handed
        // out even after the deadline. Nothing is returned only when the queue is empty at that
        // point.
        if (!wake.wait_until(guard, deadline, [&] { return !work.empty(); })) return std::nullopt;
        auto item = std::move(work.front());
        work.pop_front();
        return item;
    }
    // Runs what was still queued, in order, on the closing thread, so no poster is left waiting
    // for an item that was dropped. The items run outside the lock because they may post
    // themselves; such a post finds closed set and runs at once.
    void close() {
        std::deque<std::function<void()>> left;
        {
            const std::scoped_lock guard(lock);
            closed = true;
            left.swap(work);
        }
        for (auto& item : left) item();
    }
};

// Claude Code's process, led in a group of its own so that stopping it stops everything it started.
class ClaudeAgentRun::Child {
public:
    explicit Child(pid_t pid)
        : pid_(pid), listed_(platform::ChildRuns::group(pid)), killed_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    // Runs when the last shared owner lets go, which can be the timer thread of stop() after the
    // run itself has returned.
    ~Child() {
        if (killed_ >= 0) ::close(killed_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Terminates the group, and kills it 2 s later unless it has been reaped by then.
    static void stop(const std::shared_ptr<Child>& child) {
        {
            const std::scoped_lock guard(child->lock_);
            // Once reap() has recorded the exit no signal is sent, since the system may have given
            // the number to another process. The negative pid below addresses the whole group.
            if (child->exited_) return;
            ::kill(-child->pid_, SIGTERM);
        }
        // The thread holds its own shared_ptr, so the lock and the eventfd outlive the run if need
        // be. Calling stop() again starts another timer, which does nothing once the child is
        // reaped.
        std::thread([child] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const std::scoped_lock guard(child->lock_);
            if (child->exited_) return;
            ::kill(-child->pid_, SIGKILL);
            // An eventfd takes an 8-byte count. The reader only polls it and never reads it, so it
            // stays readable from here on.
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t put = ::write(child->killed_, &one, sizeof one);
        }).detach();
    }

    // Readable once the group has been killed: a descendant that left the group (by setsid) may
    // hold the output open for good, and the run no longer waits for its end.
    int killed() const { return killed_; }

    // Blocks until the group's leader exits. The wait is done without the lock, because stop()
    // needs that lock to signal a child that has closed its output but is still running.
    void reap() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        const std::scoped_lock guard(lock_);
        exited_ = true;
        listed_.release();
    }

private:
    pid_t pid_;
    platform::ChildRuns::Entry listed_;
    int killed_;
    std::mutex lock_;
    bool exited_ = false;
};

namespace {

// Limits the output kept for explaining a failure; it does not limit what is read or parsed.
constexpr std::size_t transcriptCap = 65'536;

bool wordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The flag as a whole word: not joined to letters, digits, underscores or hyphens on either side.
bool mentionsFlag(std::string_view help, std::string_view flag) {
    for (auto at = help.find(flag); at != std::string_view::npos; at = help.find(flag, at + 1)) {
        const bool before = at > 0 && wordChar(help[at - 1]);
        const bool after = at + flag.size() < help.size() && wordChar(help[at + flag.size()]);
        // For --tools, a help text with only --tools-dir fails on the hyphen that follows, and the
        // search goes on one character later.
        if (!before && !after) return true;
    }
    return false;
}

// Linux only. An empty result makes run() fail before it starts the child.
std::string selfExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

// Written only by us and only once: a file that exists already, or a link, is refused.
bool writePrivateFile(const fs::path& path, std::string_view bytes) {
    // Mode 0600 keeps the file to this user, as it will hold the bridge token.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = AgentBridge::writeAll(fd, bytes);
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write. Its result counts too, because some file systems report write errors only
    // then.
    return ::close(fd) == 0 && written;
}

struct Started {
    std::shared_ptr<ClaudeAgentRun::Child> child;
    int output;
};

// Starts the program with pipes for its input and output. On success the caller owns the output
// descriptor and must close it; on failure all four pipe ends are closed here.
std::optional<Started> spawn(const std::vector<std::string>& argv, const AgentCLIEngine::Environment& env,
                             const fs::path& cwd, const std::string& input) {
    int in[2], out[2];
    // Close-on-exec keeps the pipe ends out of unrelated children started meanwhile, which could
    // otherwise hold them open and delay the end of the stream.
    if (::pipe2(in, O_CLOEXEC) != 0) return std::nullopt;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return std::nullopt;
    }
    platform::ChildSpawn::Plan plan;
    plan.argv = argv;
    plan.environment.emplace();
    for (const auto& [name, value] : env) plan.environment->push_back(name + "=" + value);
    plan.input = in[0];
    plan.output = out[1];
    // Errors share the output pipe, so they reach the transcript, while parse() yields nothing for
    // lines that are not JSON objects.
    plan.errors = out[1];
    plan.folder = cwd;
    plan.ownGroup = true;
    plan.endsWithParent = true;
    // The child's two ends are closed here right after the start, whether it worked or not. If
    // this process kept the write end, the reader would never see the end of the output.
    const auto pid = platform::ChildSpawn::start(plan);
    ::close(in[0]);
    ::close(out[1]);
    if (!pid) {
        ::close(in[1]), ::close(out[0]);
        return std::nullopt;
    }
    // Written from a thread of its own, because a prompt larger than the pipe's buffer blocks
    // until the child reads it. Closing the descriptor tells the child that its input is complete.
    std::thread([fd = in[1], input] {
        AgentBridge::writeAll(fd, input);
        ::close(fd);
    }).detach();
    return Started{std::make_shared<ClaudeAgentRun::Child>(*pid), out[0]};
}

}  // namespace

// arguments() gives up if the help text lacks one of these, and run() then reports tooOld()
// without starting the child on the prompt. Flags it passes that are not listed here, such as
// --model, are not checked.
const std::vector<std::string>& ClaudeAgentRun::requiredFlags() {
    static const std::vector<std::string> flags = {"--tools",          "--restricted",      "--strict-mcp-config",
                                                   "--mcp-config",     "--allowedTools",    "--permission-mode",
                                                   "--no-session-persistence"};
    return flags;
}

std::string ClaudeAgentRun::tooOld() {
    return tessel::L("이 Claude Code 버전은 비서가 행동하기에 필요한 기능이 없어요. 업데이트해 주세요.");
}

ClaudeAgentRun::ClaudeAgentRun(std::string system, std::vector<AgentTool> tools, ToolHost& host, LoopLimits limits,
                               std::optional<std::string> model, OnEvent onEvent)
    : executable(selfExecutable()),
      system_(std::move(system)),
      tools_(std::move(tools)),
      host_(host),
      limits_(limits),
      model_(std::move(model)),
      onEvent_(std::move(onEvent)),
      inbox_(std::make_shared<Inbox>()) {}

// The flag is set first, so a run that has no child yet still notices the cancel at its next
// check. Stopping goes through the inbox because child_ is set and cleared on the run's thread;
// once the inbox is closed, child_ is empty and the item does nothing.
void ClaudeAgentRun::cancel() {
    cancelled_ = true;
    inbox_->post([this] {
        if (child_) Child::stop(child_);
    });
}

std::optional<std::vector<std::string>> ClaudeAgentRun::arguments(std::string_view help, const std::string& system,
                                                                  const std::string& mcpConfig,
                                                                  const std::optional<std::string>& model) {
    for (const auto& flag : requiredFlags())
        if (!mentionsFlag(help, flag)) return std::nullopt;
    // stream-json prints one JSON object per line, the form parse() reads. The tessel in the
    // allowed tools must match the server name in mcpConfig() and the prefix in parse().
    std::vector<std::string> args = {"-p", "--output-format", "stream-json", "--verbose", "--tools", "",
                                     "--restricted", "--strict-mcp-config", "--mcp-config", mcpConfig,
                                     "--allowedTools", "mcp__tessel__*", "--permission-mode", "dontAsk",
                                     "--no-session-persistence", "--system-prompt", system};
    if (model) args.insert(args.end(), {"--model", *model});
    return args;
}

// Describes the relay that Claude Code starts to reach the tool server. The token travels in the
// environment and not in the arguments, since a command line shows up in process listings.
std::string ClaudeAgentRun::mcpConfig(const std::string& executable, const std::string& socketPath,
                                      const std::string& token) {
    const json config = {{"mcpServers",
                          {{"tessel",
                            {{"command", executable},
                             {"args", json::array({"--agent-bridge", socketPath})},
                             {"env", {{"TESSEL_BRIDGE_TOKEN", token}}}}}}}};
    try {
        // dump() throws on text that is not valid UTF-8, as a path can be. The empty string
        // returned then makes run() stop before writing the file.
        return config.dump();
    } catch (const json::exception&) {
        return "";
    }
}

// Picks the short detail shown beside a tool's name. The order of this list decides, not that of
// the input: {"ref": "e5", "text": "hi"} gives hi. Inputs with none of these keys, such as the
// dates of calendar_list, give an empty note.
std::string ClaudeAgentRun::note(const json& input) {
    for (const char* key : {"url", "query", "text", "name", "value", "question", "reason", "say"}) {
        const auto found = input.find(key);
        if (found != input.end() && found->is_string()) return tessel::text::prefix(found->get_ref<const std::string&>(), 60);
    }
    return "";
}

// Turns one output line into zero or more items: a result line gives one, and an assistant line
// gives one for each non-empty text or tool call of ours. Anything unexpected is skipped, so stray
// output does not end the run.
std::vector<ClaudeAgentRun::StreamItem> ClaudeAgentRun::parse(std::string_view line) {
    std::vector<StreamItem> items;
    const json object = tessel::jsondepth::parse(tessel::text::decodeUTF8(line)).value;
    if (!object.is_object()) return items;
    const auto type = object.find("type");
    if (type == object.end() || !type->is_string()) return items;
    if (*type == "result") {
        const auto result = object.find("result");
        const auto isError = object.find("is_error");
        // A missing or wrongly typed field falls back to empty text and to no error.
        items.push_back({StreamItem::Result{result != object.end() && result->is_string() ? result->get<std::string>() : "",
                                            isError != object.end() && isError->is_boolean() && isError->get<bool>()}});
        return items;
    }
    if (*type != "assistant") return items;
    const auto message = object.find("message");
    if (message == object.end() || !message->is_object()) return items;
    const auto content = message->find("content");
    if (content == message->end() || !content->is_array()) return items;
    constexpr std::string_view prefix = "mcp__tessel__";
    for (const auto& element : *content) {
        if (!element.is_object()) continue;
        const std::string kind = element.value("type", json()).is_string() ? element["type"].get<std::string>() : "";
        if (kind == "text" && element.contains("text") && element["text"].is_string()) {
            const std::string text = tessel::text::trimmed(element["text"].get<std::string>());
            if (!text.empty()) items.push_back({LoopEvent::say(text)});
        } else if (kind == "tool_use" && element.contains("name") && element["name"].is_string()) {
            const std::string name = element["name"].get<std::string>();
            // Calls outside our server are not reported. mcp__tessel__web_open with a url becomes
            // a web_open event with that url as its note.
            if (!name.starts_with(prefix)) continue;
            const auto input = element.find("input");
            items.push_back({LoopEvent::tool(name.substr(prefix.size()),
                                             note(input != element.end() && input->is_object() ? *input : json::object()))});
        }
    }
    return items;
}

// If the program is already ending, the stop_callback below calls cancel() from its constructor,
// and the check after the help lookup ends the run before anything is opened.
LoopStop ClaudeAgentRun::run(const std::string& prompt) {
    // The program's end stops the run as a cancel does.
    const std::stop_callback onEnd(platform::ChildRuns::ending(), [this] { cancel(); });
    const auto path = AgentCLIEngine::programPath(BYOProvider::claude, environment);
    if (!path) return LoopStop::failed(tessel::L("이 컴퓨터에서 claude 프로그램을 찾지 못했어요."));
    ClaudeCharacterClient client;
    client.environment = environment;
    const auto env = client.childEnvironment(*path);
    std::string help;
    try {
        help = AgentCLIEngine::cachedHelp(*path, [&] {
            return ChatGPTCharacterClient::run({*path, "--help"}, env, std::nullopt, std::nullopt, 15);
        });
    } catch (const ChatError& error) {
        // A ChatError carries its own message; other failures to get the help text are reported as
        // tooOld().
        return LoopStop::failed(error.message());
    } catch (...) {
        return LoopStop::failed(tooOld());
    }
    // Reading the help can take a while, so a cancel that came meanwhile is honoured before the
    // folder and server exist.
    if (cancelled_) return LoopStop::cancelled();

    const auto broken = LoopStop::failed(tessel::L("비서 연결 통로를 열지 못했어요."));
    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<AgentBridgeServer> server;
    // The server goes first: its requests must find no run to serve before the inbox closes.
    const auto cleanUp = [&] {
        server.reset();
        inbox_->close();
        folder.reset();
    };
    std::optional<Started> started;
    try {
        folder = std::make_unique<WorkFolder>("tessel-agent-");
        const fs::path config = folder->path() / "mcp.json";
        const auto args = arguments(help, system_, config.string(), model_);
        if (!args) {
            cleanUp();
            return LoopStop::failed(tooOld());
        }
        // Requests go to the inbox, which hands them to the thread in run(); that is what keeps
        // host_ on one thread. The callback shares ownership of the inbox.
        server = std::make_unique<AgentBridgeServer>(tools_, host_, [inbox = inbox_](std::function<void()> work) {
            inbox->post(std::move(work));
        });
        if (!socketDirectory.empty()) server->directory = socketDirectory;
        server->setMaxSteps(limits_.steps);
        // Stopping the child does not end the loop below by itself. The reader still has to report
        // the end, and lastStop() then supplies the outcome.
        server->onStop = [this] {
            if (child_) Child::stop(child_);
        };
        // The socket path and token are known only after the start, and the child needs the file
        // when it launches, so the order is server, file, child.
        const auto endpoint = server->start();
        const std::string configText = mcpConfig(executable, endpoint.socketPath, endpoint.token);
        if (executable.empty() || configText.empty() || !writePrivateFile(config, configText)) {
            cleanUp();
            return broken;
        }
        std::vector<std::string> argv = *args;
        argv.insert(argv.begin(), *path);
        started = spawn(argv, env, folder->path(), prompt);
    } catch (const std::exception&) {
        cleanUp();
        return broken;
    }
    if (!started) {
        cleanUp();
        return broken;
    }
    child_ = started->child;
    // Acts at once on a cancel that came before child_ was set; the item it posted is still
    // waiting in the inbox.
    if (cancelled_) Child::stop(child_);

    bool ended = false;
    std::string transcript;
    std::optional<StreamItem::Result> result;
    // The thread refers to locals of run(). They stay alive because run() leaves its loop only
    // after the last item posted here has set ended, and the queue's order ensures that every line
    // is handled before it.
    std::thread([fd = started->output, child = child_, inbox = inbox_, this, &ended, &transcript, &result] {
        const auto deliver = [&](std::string_view line) {
            inbox->post([this, text = tessel::text::decodeUTF8(line), &transcript, &result] {
                // The size is checked before appending, so the last line may go past the cap: at
                // 65,000 bytes a 2,000-byte line is still added whole, giving 67,001 with its
                // newline.
                if (transcript.size() < transcriptCap) transcript += text + "\n";
                for (const auto& item : parse(text)) {
                    if (const auto* event = std::get_if<LoopEvent>(&item.value)) {
                        if (onEvent_) onEvent_(*event);
                    } else {
                        // A later result line replaces an earlier one.
                        result = std::get<StreamItem::Result>(item.value);
                    }
                }
            });
        };
        // Lines of any length: Claude Code's output is read to its end whatever it prints.
        std::string pending;
        char chunk[65'536];
        for (;;) {
            pollfd watched[] = {{fd, POLLIN, 0}, {child->killed(), POLLIN, 0}};
            // Without an eventfd only the output is watched, and the second entry's revents stays
            // 0. An interrupted poll leaves both at 0 and goes round again.
            if (::poll(watched, child->killed() >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
            if (watched[1].revents & POLLIN) break;
            // A hang-up still leads to a read, since the pipe may hold unread bytes; the loop ends
            // when read() returns 0.
            if (!(watched[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            pending.append(chunk, static_cast<std::size_t>(got));
            std::size_t start = 0;
            // Delivers the complete lines and keeps the rest for the next read: a\nb\nc delivers a
            // and b and leaves c pending.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
                deliver(std::string_view(pending).substr(start, end - start));
                start = end + 1;
            }
            pending.erase(0, start);
        }
        // The last line may have come without a newline.
        if (!pending.empty()) deliver(pending);
        ::close(fd);
        // Reaped before the end is announced, so the child is gone when run() returns. The loop
        // keeps running meanwhile, so the time limit still applies to a child that closed its
        // output but did not exit.
        child->reap();
        inbox->post([&ended] { ended = true; });
    }).detach();

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(limits_.seconds, 0.0)));
    bool timedOut = false;
    while (!ended) {
        // After the time limit the loop goes on serving items until the stopped child's end
        // arrives. The hour is only the next deadline, at which stop() is called again.
        auto item = inbox_->next(timedOut ? Clock::now() + std::chrono::hours(1) : deadline);
        if (!item) {
            timedOut = true;
            Child::stop(child_);
            continue;
        }
        (*item)();
    }
    // Cleared first, so a late cancel or onStop finds no child to signal.
    child_.reset();
    // Both values are read before cleanUp() destroys the server.
    const auto bridgeStop = server->lastStop();
    const auto steps = server->steps();
    cleanUp();
    // The order sets the priority: a cancel wins over a stop asked for by a tool, that over the
    // budget, and the program's own result comes last. With a limit of 10 steps, the tenth is
    // within budget and the eleventh is not.
    if (cancelled_) return LoopStop::cancelled();
    if (bridgeStop) return *bridgeStop;
    if (timedOut || steps > limits_.steps) return LoopStop::budget();
    return ending(result, transcript);
}

// How a run that no tool stopped ended: by Claude Code's last result line.
LoopStop ClaudeAgentRun::ending(const std::optional<StreamItem::Result>& result, const std::string& transcript) {
    if (result && !result->isError) return LoopStop::finished(result->text);
    // Without a usable result the transcript, error output included, is searched for a failure
    // that can be explained; otherwise a general message is given.
    if (const auto failure = ClaudeCharacterClient::failure(transcript, false)) return LoopStop::failed(failure->what());
    return LoopStop::failed(tessel::L("Claude가 답하지 못했어요."));
}

}  // namespace kettlemoor
