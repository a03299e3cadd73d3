#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <utility>

namespace platform {

// A signal handler that only wakes a thread. While a value lives, handler() writes the number of
// each signal it is installed for into a pipe, and the value's own thread calls `caught` with it:
// there the owner may take locks, remove files and end the process, which a handler may not.
// Installing handler() (with sigaction) stays the owner's, and so does putting back what was
// there before the value goes. Each Owner type has a pipe of its own, so that while one owner's
// handler is installed over another's the signals reach it alone; one value of an Owner at a time.
template <class Owner>
class SignalWake {
public:
    explicit SignalWake(std::function<void(int)> caught) : caught_(std::move(caught)) {
        if (::pipe2(pipe_, O_CLOEXEC) != 0) {
            pipe_[0] = pipe_[1] = -1;
            return;
        }
        wakeFd.store(pipe_[1]);
        thread_ = std::thread([this] { serve(); });
    }
    // Waits for a signal the thread has in hand (whose `caught` must come back or end the process).
    ~SignalWake() {
        if (!on()) return;
        wakeFd.store(-1);
        const unsigned char end = 0;
        [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &end, 1);
        thread_.join();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    SignalWake(const SignalWake&) = delete;
    SignalWake& operator=(const SignalWake&) = delete;

    // Whether the pipe could be made; without it the signals should keep their way.
    bool on() const { return pipe_[1] >= 0; }

    static void handler(int signal) {
        const int saved = errno;
        if (const int fd = wakeFd.load(); fd >= 0) {
            const auto byte = static_cast<unsigned char>(signal);
            [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        }
        errno = saved;
    }

private:
    void serve() {
        for (;;) {
            unsigned char signal = 0;
            const ssize_t got = ::read(pipe_[0], &signal, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || signal == 0) return;  // the value goes
            caught_(signal);
        }
    }

    // The write end of the pipe, for the handler; -1 while no value is on.
    static inline std::atomic<int> wakeFd{-1};
    std::function<void(int)> caught_;
    int pipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace platform
