#include "Platform/StopOnSignals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "Platform/ChildRuns.hpp"

namespace platform {

namespace {

constexpr std::array stopSignals{SIGINT, SIGTERM, SIGHUP};

// The write end of the watch's pipe, for the handler; -1 while no watch is on.
std::atomic<int> wakeFd{-1};

void noted(int signal) {
    const int saved = errno;
    if (const int fd = wakeFd.load(); fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

struct StopOnSignals::Watch {
    std::chrono::milliseconds limit;
    int pipe[2] = {-1, -1};
    std::array<struct sigaction, stopSignals.size()> previous{};
    std::atomic<int> caught{0};
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;  // guarded by mutex
    std::thread thread;

    void serve() {
        for (;;) {
            unsigned char byte = 0;
            const ssize_t got = ::read(pipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == 0) return;  // the watch ends
            if (caught.exchange(byte) != 0) continue;
            ChildRuns::stopAll();
            std::unique_lock lock(mutex);
            if (over.wait_for(lock, limit, [this] { return done; })) return;
            ChildRuns::abandon();
            std::fflush(nullptr);
            std::_Exit(128 + byte);
        }
    }
};

StopOnSignals::StopOnSignals(std::chrono::milliseconds limit) : watch_(std::make_unique<Watch>()) {
    watch_->limit = limit;
    if (::pipe2(watch_->pipe, O_CLOEXEC) != 0) return;  // without a pipe the signals keep their way
    wakeFd.store(watch_->pipe[1]);
    watch_->thread = std::thread([watch = watch_.get()] { watch->serve(); });
    struct sigaction action {};
    action.sa_handler = noted;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        ::sigaction(stopSignals[i], nullptr, &watch_->previous[i]);
        // A hang-up the process was started with ignored (under nohup) stays ignored. An interrupt
        // ignored at the start is still taken: a script's shell starts what it runs in the
        // background that way, and stops it with SIGINT all the same.
        if (stopSignals[i] == SIGHUP && watch_->previous[i].sa_handler == SIG_IGN) continue;
        ::sigaction(stopSignals[i], &action, nullptr);
        // Blocked on this thread (and what it starts) by the caller: the handler must still run.
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, stopSignals[i]);
        ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    }
}

StopOnSignals::~StopOnSignals() {
    if (watch_->pipe[1] < 0) return;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) ::sigaction(stopSignals[i], &watch_->previous[i], nullptr);
    wakeFd.store(-1);
    {
        const std::lock_guard lock(watch_->mutex);
        watch_->done = true;
    }
    watch_->over.notify_all();
    const unsigned char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(watch_->pipe[1], &end, 1);
    watch_->thread.join();
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
}

int StopOnSignals::caught() const { return watch_->caught.load(); }

int StopOnSignals::status(int status) const {
    const int signal = caught();
    return signal ? 128 + signal : status;
}

}  // namespace platform
