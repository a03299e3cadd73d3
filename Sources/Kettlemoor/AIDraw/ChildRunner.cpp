// ChatGPTCharacterClient::run: one child process, its output and its time limit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Platform/ChildRuns.hpp"
#include "Platform/ChildSpawn.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto pollEvery = 200ms;
constexpr auto grace = 2s;

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read, write;
    bool make() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read = Descriptor(fds[0]);
        write = Descriptor(fds[1]);
        return true;
    }
};

// While a run writes to the child's input, a write into a pipe the child has closed must give
// EPIPE, not end the program. The signal is blocked in this thread only and a pending one is
// taken before the thread's mask is restored.
class BrokenPipeGuard {
public:
    BrokenPipeGuard() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
        wasBlocked_ = sigismember(&saved_, SIGPIPE) == 1;
    }
    ~BrokenPipeGuard() {
        if (wasBlocked_) return;
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec none{0, 0};
        while (::sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
        }
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

private:
    sigset_t saved_;
    bool wasBlocked_ = false;
};

int decodedStatus(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

// The child's input and output, moved while the child runs so that neither side can stall the
// other, and the child's exit, watched through its pidfd.
class ChildWatch {
public:
    ChildWatch(pid_t pid, Descriptor output, Descriptor input, std::string_view bytes)
        : pid_(pid), output_(std::move(output)), input_(std::move(input)), pending_(bytes) {
        ::fcntl(output_.get(), F_SETFL, O_NONBLOCK);
        if (input_.open()) ::fcntl(input_.get(), F_SETFL, O_NONBLOCK);
        if (pending_.empty()) input_.close();
        // Through syscall: glibc 2.36's <sys/pidfd.h> cannot be used from C++.
        exit_ = Descriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
    }

    bool outputEnded() const { return !output_.open(); }
    bool childEnded() const { return status_.has_value(); }
    std::string takeOutput() { return std::move(collected_); }

    // Moves data until `until`, returning early once the output has ended and the child too.
    void serve(SteadyClock::time_point until) {
        while (!(outputEnded() && childEnded())) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
            if (left.count() <= 0) return;
            pollfd fds[3];
            nfds_t count = 0;
            const auto watch = [&](const Descriptor& fd, short events) {
                if (fd.open()) fds[count++] = {fd.get(), events, 0};
            };
            watch(output_, POLLIN);
            watch(input_, POLLOUT);
            if (!childEnded()) watch(exit_, POLLIN);
            // Without a pidfd the exit is only seen by asking now and then.
            const bool askForExit = !childEnded() && !exit_.open();
            const int wait = static_cast<int>(askForExit ? std::min<long>(left.count(), 20) : left.count());
            if (::poll(count ? fds : nullptr, count, wait) < 0 && errno != EINTR) return;
            readOutput();
            writeInput();
            reapIfEnded();
        }
    }

    // Waits for the child without a limit; only for a child that has been sent SIGKILL, or one
    // already known to have ended.
    void reap() {
        if (childEnded()) return;
        int waitStatus = 0;
        pid_t got;
        do got = ::waitpid(pid_, &waitStatus, 0);
        while (got < 0 && errno == EINTR);
        status_ = got == pid_ ? decodedStatus(waitStatus) : -1;
    }

    int status() const { return status_.value_or(-1); }
    void signalGroup(int signal) const { ::kill(-pid_, signal); }

private:
    void readOutput() {
        if (!output_.open()) return;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(output_.get(), buffer, sizeof buffer);
            if (got > 0) {
                collected_.append(buffer, static_cast<std::size_t>(got));
                if (static_cast<std::size_t>(got) < sizeof buffer) return;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return;
            output_.close();
            return;
        }
    }

    void writeInput() {
        while (input_.open()) {
            if (pending_.empty()) {
                input_.close();
                return;
            }
            const ssize_t put = ::write(input_.get(), pending_.data(), pending_.size());
            if (put > 0) {
                pending_.remove_prefix(static_cast<std::size_t>(put));
            } else if (put < 0 && errno == EAGAIN) {
                return;
            } else if (!(put < 0 && errno == EINTR)) {
                input_.close();  // the child closed its input: what it does next decides the result
                return;
            }
        }
    }

    bool reapIfEnded() {
        if (childEnded()) return true;
        int waitStatus = 0;
        pid_t got;
        do got = ::waitpid(pid_, &waitStatus, WNOHANG);
        while (got < 0 && errno == EINTR);
        if (got == 0) return false;
        status_ = got == pid_ ? decodedStatus(waitStatus) : -1;
        return true;
    }

    pid_t pid_;
    Descriptor output_, input_, exit_;
    std::string_view pending_;
    std::string collected_;
    std::optional<int> status_;
};

}  // namespace

ChatGPTCharacterClient::RunResult ChatGPTCharacterClient::run(const std::vector<std::string>& args,
                                                              const Environment& env,
                                                              const std::optional<std::filesystem::path>& cwd,
                                                              const std::optional<std::string>& input, double timeout,
                                                              std::stop_token cancel, const platform::Clock& clock) {
    if (args.empty()) return {};
    // Nothing new starts once the program is ending.
    const auto ending = platform::ChildRuns::ending();
    if (ending.stop_requested()) return {-1, {}, true};
    const double limit = timeout > 0 ? std::min(timeout, 1e9) : 0.0;  // NaN counts as no time
    const double deadline = clock.uptime() + limit;
    Pipe output, feed;
    if (!output.make() || (input && !feed.make())) return {};

    std::vector<std::string> environment;
    environment.reserve(env.size());
    for (const auto& [key, value] : env) environment.push_back(key + "=" + value);
    // Its own process group, so the time limit reaches whatever the child starts; and it ends
    // should this program go without stopping it.
    const platform::ChildSpawn::Plan plan{
        .argv = args,
        .environment = std::move(environment),
        .input = input ? feed.read.get() : platform::ChildSpawn::nullDevice,
        .output = output.write.get(),
        .errors = output.write.get(),
        .folder = cwd,
        .ownGroup = true,
        .endsWithParent = true,
    };

    const BrokenPipeGuard brokenPipe;
    const auto pid = platform::ChildSpawn::start(plan);
    output.write.close();
    feed.read.close();
    if (!pid) return {};
    const auto listed = platform::ChildRuns::group(*pid);

    ChildWatch child(*pid, std::move(output.read), std::move(feed.write), input ? std::string_view(*input) : "");
    // Checked every 0.2 s, like the stop request: a limit of zero still gives the child 0.2 s.
    // A child that closed its output but goes on running is held to the same limit.
    for (auto check = SteadyClock::now() + pollEvery;; check += pollEvery) {
        child.serve(check);
        if (child.outputEnded() && child.childEnded()) {
            return {child.status(), tessel::text::decodeUTF8(child.takeOutput()), false};
        }
        if (cancel.stop_requested() || ending.stop_requested() || clock.uptime() >= deadline) break;
    }

    child.signalGroup(SIGTERM);
    child.serve(SteadyClock::now() + grace);
    if (!child.outputEnded() || !child.childEnded()) child.signalGroup(SIGKILL);
    child.reap();
    return {-1, {}, true};
}

}  // namespace kettlemoor
