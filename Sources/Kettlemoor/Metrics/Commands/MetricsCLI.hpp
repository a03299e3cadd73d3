#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Kettlemoor/Models/SystemSnapshot.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The command-line report of the machine: a monitor, one second to settle, a full snapshot
// printed value by value, and what taking a snapshot costs.
struct MetricsCLI {
    // Runs on the queue's main thread and blocks it for about 1.3 seconds.
    static void run(std::ostream& out, platform::MainQueue& queue);

    // The report's lines; the costs are in nanoseconds.
    static std::vector<std::string> report(const SystemSnapshot& snapshot, double firstCost, double nextCost);
    // A transfer rate as a byte count per second: "1.2 MB/s".
    static std::string rate(double bytesPerSecond);
    // "2026-12-19 03:04:21 +0000"
    static std::string dateDescription(double secondsSince1970);
};

}  // namespace kettlemoor
