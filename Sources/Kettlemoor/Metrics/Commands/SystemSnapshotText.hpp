#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Models/SystemSnapshot.hpp"

namespace kettlemoor {

class RunawayTracker;

// One snapshot as short Korean sentences for the assistant's prompt: the facts, the likely
// reasons for slowness, and the applications that used the most processor time lately.
struct SystemSnapshotText {
    // The busy-application line is present whenever busyApps is given, also when it is empty.
    static std::vector<std::string> lines(const SystemSnapshot& snapshot,
                                          const std::optional<std::vector<std::string>>& busyApps = std::nullopt);
    // Reasons for slowness first, then notes.
    static std::vector<std::string> verdicts(const SystemSnapshot& snapshot);
    // The memory pressure level as a word: 보통, 높음, 매우 높음.
    static std::string pressureWord(MemoryPressureLevel level);
    // Up to three names ranked by the processor time the tracker saw them use; nothing when the
    // tracker has no process with two readings.
    static std::optional<std::vector<std::string>> busyApps(const RunawayTracker& tracker);

    struct BusyProcess {
        std::string name;
        double cpu = 0;  // average cores
    };
    // Processes of the same name count as one application (a browser's many helpers); those
    // using at least a tenth of a core, busiest first, equal ones by name.
    static std::vector<std::string> topNames(const std::vector<BusyProcess>& processes);
};

}  // namespace kettlemoor
