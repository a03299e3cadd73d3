#pragma once

#include <chrono>
#include <memory>

namespace platform {

// For a command-line mode that runs children and waits for them: SIGINT, SIGTERM and SIGHUP stop
// every child run (ChildRuns::stopAll), which stops its group and removes its folders as the run
// unwinds, and the mode then ends with 128 + the signal (status()). A run that is not back within
// `limit` of the signal is given up: its groups are killed, its folders removed and the program
// ends at once with that status. While the value lives the three signals are handled this way,
// but a hang-up the process was started with ignored (under nohup), which stays ignored;
// one value at a time.
class StopOnSignals {
public:
    explicit StopOnSignals(std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // The signal that came, or 0.
    int caught() const;
    // The mode's exit status: 128 + the signal when one came, else `status`.
    int status(int status) const;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace platform
