#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "Kettlemoor/Metrics/Samplers/CPUHistory.hpp"
#include "Kettlemoor/Metrics/Samplers/ProcRow.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Records how much processor time the user's own processes use, every 30 seconds, keeping the
// last ten readings of each, so runaway processes can be found later. Lives on the main thread.
class RunawayTracker {
public:
    using Rows = std::unordered_map<std::int32_t, ProcRow>;
    using CPUSeconds = std::unordered_map<ProcKey, double>;
    using Histories = std::unordered_map<ProcKey, CPUHistory>;
    struct Reading {
        Rows rows;       // every readable process, of every user
        CPUSeconds cpu;  // the user's own processes only
    };

    static constexpr double interval = 30;
    static constexpr double tolerance = 6;

    explicit RunawayTracker(platform::MainQueue& queue, std::string root = "/");
    RunawayTracker(const RunawayTracker&) = delete;
    RunawayTracker& operator=(const RunawayTracker&) = delete;

    // The program's tracker, on the program's main queue.
    static RunawayTracker& shared();

    // Takes a sample at once, then one every 30 seconds. Does nothing while started.
    void start();
    // Ends sampling and forgets the histories.
    void stop();
    bool started() const { return timer_.pending(); }
    // Keeps the tracker sampling while what it returns is held: the first holder starts it, the
    // last one to let go stops it. Hold none of them past the tracker.
    std::shared_ptr<void> need();

    // Feeds one reading taken at `now` (uptime seconds). Processes missing from it lose their history.
    void update(Rows rows, const CPUSeconds& cpu, double now);
    // One reading and update now; returns what it cost in seconds.
    double sample();

    // The facts for the exclusion rules about the processes of the last reading.
    RunawayRules::Context context() const;

    const Histories& histories() const { return histories_; }
    const Rows& rows() const { return rows_; }
    double lastCost() const { return lastCost_; }

    static Reading read(const std::string& root = "/");
    static std::optional<ProcRow> row(std::int32_t pid, const std::string& root = "/");

    // The report of the cleaner's dry run: two samples of this machine two seconds apart, the
    // processes that were busy in between with the rule that protects each, the candidates of the
    // watched tracker (the program's shared one) and the restart advice.
    static void dryRun(std::ostream& out, platform::MainQueue& queue, const RunawayTracker& watched);

private:
    platform::MainQueue& queue_;
    std::string root_;
    Histories histories_;
    Rows rows_;
    double lastCost_ = 0;
    platform::Cancellable timer_;
    int needs_ = 0;
};

}  // namespace kettlemoor
