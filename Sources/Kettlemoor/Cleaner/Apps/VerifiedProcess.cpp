/*
 * Ties a check of a process's identity and the signal sent later to one process descriptor. open()
 * obtains the descriptor before it compares, terminate() signals through it, and running() polls
 * it and then compares again. Each object owns its descriptor: a move leaves -1 behind, so it is
 * closed once.
 */
#include "Kettlemoor/Cleaner/Apps/VerifiedProcess.hpp"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <utility>

#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"

namespace kettlemoor {

bool VerifiedProcess::same(const RunawayCandidate& candidate) {
    const auto row = RunawayTracker::row(candidate.pid);
    if (!row || row->start != candidate.start) return false;
    const auto path = Processes::executablePath(candidate.pid);
    // The start time exposes a reused pid; the path also exposes a process that kept its pid and
    // start time but has since executed another program.
    return path && *path == candidate.path;
}

std::optional<VerifiedProcess> VerifiedProcess::open(const RunawayCandidate& candidate) {
    if (candidate.pid < 2 || candidate.pid == ::getpid()) return std::nullopt;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, candidate.pid, 0));
    if (fd < 0) return std::nullopt;
    // Checked after the descriptor is held: a process that passes is the one it holds.
    if (!same(candidate)) {
        ::close(fd);
        return std::nullopt;
    }
    return VerifiedProcess(fd, candidate);
}

VerifiedProcess::VerifiedProcess(VerifiedProcess&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), candidate_(std::move(other.candidate_)) {}

VerifiedProcess& VerifiedProcess::operator=(VerifiedProcess&& other) noexcept {
    if (this != &other) {
        // The old descriptor would leak if it were overwritten unclosed.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        candidate_ = std::move(other.candidate_);
    }
    return *this;
}

VerifiedProcess::~VerifiedProcess() {
    if (fd_ >= 0) ::close(fd_);
}

bool VerifiedProcess::terminate() const {
    return ::syscall(SYS_pidfd_send_signal, fd_, SIGTERM, nullptr, 0) == 0;
}

bool VerifiedProcess::running() const {
    // The descriptor turns readable once the process has ended.
    pollfd ended{fd_, POLLIN, 0};
    // With a timeout of 0 this returns at once: 0 means not ended, 1 ended, and a failed poll (-1)
    // also counts as not running.
    if (::poll(&ended, 1, 0) != 0) return false;
    return same(candidate_);
}

}  // namespace kettlemoor
