/*
 * Starts a child with its output on a pipe, gathers that output against a deadline, and reaps the
 * child before returning. Only a run whose pipe reached its end counts as complete; any other way
 * out of the loop kills the child and discards what was read.
 */
#include "Kettlemoor/Metrics/Samplers/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "Platform/ChildSpawn.hpp"

namespace kettlemoor {

std::optional<std::string> runForOutput(const std::string& path, const std::vector<std::string>& arguments,
                                        double timeout, std::size_t maxOutput) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends from leaking into other programs started meanwhile, whose
    // copy of the write end would hold back the end of file.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;

    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::ChildSpawn::Plan plan;
    plan.argv = std::move(argv);
    plan.input = platform::ChildSpawn::nullDevice;
    plan.output = pipeEnds[1];
    plan.errors = platform::ChildSpawn::nullDevice;
    plan.endsWithParent = true;  // waited for below: it never outlives the program
    const auto child = platform::ChildSpawn::start(plan);
    ::close(pipeEnds[1]);
    if (!child) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    std::string output;
    bool complete = false;
    while (true) {
        // Computed again on each pass, so interrupted calls and slow trickles of output do not
        // extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read of 0 comes only once every write end is closed, which is why the parent
            // closes its own copy right after the start.
            complete = n == 0;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.size() > maxOutput) break;
    }
    ::close(pipeEnds[0]);
    // Killed before the wait, which would otherwise last until the child ended by itself.
    if (!complete) ::kill(*child, SIGKILL);
    int status = 0;
    while (::waitpid(*child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete) return std::nullopt;
    // The exit status is not looked at: a program that fails still has its output returned.
    return output;
}

}  // namespace kettlemoor
