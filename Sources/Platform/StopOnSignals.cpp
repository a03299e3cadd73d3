#include "Platform/StopOnSignals.hpp"

#include <signal.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Platform/ChildRuns.hpp"
#include "Platform/SignalWake.hpp"

namespace platform {

namespace {

constexpr std::array stopSignals{SIGINT, SIGTERM, SIGHUP};

}  // namespace

struct StopOnSignals::Watch {
    explicit Watch(std::chrono::milliseconds limit) : limit(limit), wake([this](int signal) { stop(signal); }) {}

    // The first signal stops every child run; a run not back within the limit is given up.
    void stop(int signal) {
        if (caught.exchange(signal) != 0) return;
        ChildRuns::stopAll();
        std::unique_lock lock(mutex);
        if (over.wait_for(lock, limit, [this] { return done; })) return;
        ChildRuns::abandon();
        std::fflush(nullptr);
        std::_Exit(128 + signal);
    }

    std::chrono::milliseconds limit;
    std::array<struct sigaction, stopSignals.size()> previous{};
    std::atomic<int> caught{0};
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;  // guarded by mutex
    // Last: its thread comes to stop() while the rest lives.
    SignalWake<StopOnSignals> wake;
};

StopOnSignals::StopOnSignals(std::chrono::milliseconds limit) : watch_(std::make_unique<Watch>(limit)) {
    if (!watch_->wake.on()) return;
    struct sigaction action {};
    action.sa_handler = SignalWake<StopOnSignals>::handler;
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
    if (!watch_->wake.on()) return;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) ::sigaction(stopSignals[i], &watch_->previous[i], nullptr);
    {
        const std::lock_guard lock(watch_->mutex);
        watch_->done = true;
    }
    // A run that is given up waits no more; the watch's thread ends as the watch goes.
    watch_->over.notify_all();
}

int StopOnSignals::caught() const { return watch_->caught.load(); }

int StopOnSignals::status(int status) const {
    const int signal = caught();
    return signal ? 128 + signal : status;
}

}  // namespace platform
