#pragma once

#include <optional>

#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"

namespace kettlemoor {

// A picked runaway process held by a process descriptor, opened only when the process with its pid
// still has its start time and executable. The signal goes through the descriptor, so it reaches
// that process or none, even if the pid is reused meanwhile.
class VerifiedProcess {
public:
    // Nothing for pid 0 or 1, this program, or a pid that now names another process.
    static std::optional<VerifiedProcess> open(const RunawayCandidate& candidate);
    // The pid still names the picked process: same start time, same executable.
    static bool same(const RunawayCandidate& candidate);

    VerifiedProcess(VerifiedProcess&& other) noexcept;
    VerifiedProcess& operator=(VerifiedProcess&& other) noexcept;
    VerifiedProcess(const VerifiedProcess&) = delete;
    VerifiedProcess& operator=(const VerifiedProcess&) = delete;
    ~VerifiedProcess();

    // SIGTERM, the polite request; false when it could not be sent.
    bool terminate() const;
    // The process has not ended and its pid still names it.
    bool running() const;
    const RunawayCandidate& candidate() const { return candidate_; }

private:
    VerifiedProcess(int fd, RunawayCandidate candidate) : fd_(fd), candidate_(std::move(candidate)) {}

    int fd_ = -1;
    RunawayCandidate candidate_;
};

}  // namespace kettlemoor
