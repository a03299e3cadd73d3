#include "Platform/ChildSpawn.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace platform {
namespace {

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What the child does between fork and exec, all made ready before the fork: from there on only
// calls that are safe in a forked copy of a threaded program.
struct Launch {
    const ChildSpawn::Plan& plan;
    const char* program;
    char* const* argv;
    char* const* envp;
    pid_t parent;
    int report;  // the write end of the pipe that carries a failure's errno
};

[[noreturn]] void fail(int report) {
    const int cause = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &cause, sizeof cause);
    ::_exit(127);
}

void connect(int descriptor, int target, int nullMode, int report) {
    if (descriptor == ChildSpawn::inherit) return;
    if (descriptor == ChildSpawn::nullDevice) {
        const int opened = ::open("/dev/null", nullMode);
        if (opened < 0) fail(report);
        if (opened != target && (::dup2(opened, target) < 0 || ::close(opened) != 0)) fail(report);
    } else if (descriptor == target) {
        if (::fcntl(target, F_SETFD, 0) != 0) fail(report);  // kept across exec
    } else if (::dup2(descriptor, target) < 0) {
        fail(report);
    }
}

// Every descriptor from 3 on closes at exec, the report pipe too.
void closeOthersAtExec() {
#ifdef CLOSE_RANGE_CLOEXEC
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    rlimit limit{};
    const rlim_t highest = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? std::min<rlim_t>(limit.rlim_cur, 65536) : 1024;
    for (int fd = 3; fd < static_cast<int>(highest); ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void becomeProgram(const Launch& launch) {
    const auto& plan = launch.plan;
    // Default handling and nothing blocked, whatever the forking thread had.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (plan.ownGroup && ::setpgid(0, 0) != 0) fail(launch.report);
    if (plan.endsWithParent) {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) fail(launch.report);
        // The parent may have gone before the signal was asked for.
        if (::getppid() != launch.parent) ::_exit(127);
    }
    connect(plan.input, 0, O_RDONLY, launch.report);
    connect(plan.output, 1, O_WRONLY, launch.report);
    connect(plan.errors, 2, O_WRONLY, launch.report);
    if (plan.folder && ::chdir(plan.folder->c_str()) != 0) fail(launch.report);
    closeOthersAtExec();
    ::execve(launch.program, launch.argv, launch.envp);
    fail(launch.report);
}

}  // namespace

std::optional<pid_t> ChildSpawn::start(const Plan& plan) {
    if (plan.argv.empty()) return std::nullopt;
    std::vector<std::string> arguments = plan.argv;
    std::vector<std::string> environment = plan.environment.value_or(std::vector<std::string>{});
    const auto argv = nullTerminated(arguments);
    const auto envp = nullTerminated(environment);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
    const Launch launch{plan, plan.argv.front().c_str(), argv.data(), plan.environment ? envp.data() : environ,
                        ::getpid(), report[1]};
    const pid_t pid = ::fork();
    if (pid == 0) becomeProgram(launch);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return std::nullopt;
    }
    // The report pipe closes at the exec; bytes on it mean the child never got there.
    int cause = 0;
    ssize_t got;
    do got = ::read(report[0], &cause, sizeof cause);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == 0) return pid;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

}  // namespace platform
