#include "Kettlemoor/Cleaner/Apps/Shell.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

#include "Platform/ChildRuns.hpp"
#include "Platform/ChildSpawn.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using Clock = std::chrono::steady_clock;

// Filled by the reader thread before it signals; read by the caller only after it acquired the
// semaphore. A late reader of a timed-out call keeps it alive on its own.
struct Box {
    std::string data;
    std::binary_semaphore done{0};
};

void readToEnd(int fd, const std::shared_ptr<Box>& box) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            box->data.append(buffer, static_cast<std::size_t>(got));
        } else if (!(got < 0 && errno == EINTR)) {
            break;
        }
    }
    ::close(fd);
    box->done.release();
}

int waitFor(pid_t pid) {
    int waitStatus = 0;
    pid_t got;
    do got = ::waitpid(pid, &waitStatus, 0);
    while (got < 0 && errno == EINTR);
    if (got != pid) return -1;
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

Clock::time_point after(double seconds) {
    const double limit = seconds > 0 ? std::min(seconds, 1e9) : 0.0;  // NaN counts as no time
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
}

}  // namespace

Shell::Result Shell::run(const std::vector<std::string>& argv, double timeout) {
    if (argv.empty()) return {};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};

    const auto pid = platform::ChildSpawn::start({.argv = argv,
                                                  .environment = std::nullopt,
                                                  .input = platform::ChildSpawn::inherit,
                                                  .output = ends[1],
                                                  .errors = platform::ChildSpawn::nullDevice,
                                                  .folder = std::nullopt,
                                                  .ownGroup = false,
                                                  .endsWithParent = true});
    ::close(ends[1]);
    if (!pid) {
        ::close(ends[0]);
        return {};
    }

    auto box = std::make_shared<Box>();
    std::thread(readToEnd, ends[0], box).detach();
    // The program's end stops the tool as its time limit does, looked at every 0.2 s.
    const auto ending = platform::ChildRuns::ending();
    const auto deadline = after(timeout);
    for (;;) {
        if (box->done.try_acquire_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(200)))) {
            const int status = waitFor(*pid);
            return {status, tessel::text::decodeUTF8(box->data)};
        }
        if (Clock::now() >= deadline || ending.stop_requested()) break;
    }
    ::kill(*pid, SIGTERM);
    (void)box->done.try_acquire_for(std::chrono::seconds(2));
    std::thread([pid = *pid] { waitFor(pid); }).detach();  // no zombie, however long the tool lives on
    return {};
}

Shell::Runner Shell::standard() {
    return [](const std::vector<std::string>& argv) { return run(argv, 60); };
}

}  // namespace kettlemoor
