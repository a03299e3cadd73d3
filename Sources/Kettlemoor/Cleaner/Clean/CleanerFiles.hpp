#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"

namespace kettlemoor {

// Which files under the user's home the cleaner may offer to delete. Reads only.
struct CleanerFiles {
    struct Facts {
        std::vector<std::string> runningIDs;    // every running application's possible IDs
        std::vector<std::string> processPaths;  // the executables of all readable processes
        std::vector<ToolProc> tools;
        double now = 0;                         // seconds since 1970
        double nodeBudget = 15;                 // seconds for the project search
    };

    // In this order, each only when it has something to offer: old logs, app caches, the npm,
    // Homebrew, pip and Yarn caches, old node_modules folders, the Trash.
    static std::vector<CleanTarget> scan(const CleanerPlaces& places, const Facts& facts);

    // Files under $XDG_STATE_HOME named like logs ("x.log", "x.log.1", "x.log.gz") and unchanged
    // for 7 days. Only log files: the rest of that folder is programs' state.
    static std::vector<CleanTarget> oldLogs(const CleanerPlaces& places, double now);
    static std::vector<CleanTarget> appCaches(const CleanerPlaces& places, const Facts& facts);
    static std::vector<CleanTarget> devCaches(const CleanerPlaces& places, const std::vector<ToolProc>& tools);
    static std::vector<CleanTarget> trash(const CleanerPlaces& places);
};

}  // namespace kettlemoor
