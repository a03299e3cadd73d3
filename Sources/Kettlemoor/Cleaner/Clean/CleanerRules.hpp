#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"

namespace kettlemoor {

// Which running applications the cleaner offers to quit, and which cache folders it may touch.
struct CleanerRules {
    // Applications protected until the user saves a choice of their own: the file managers,
    // terminals, editors, players and messengers whose quitting would hurt.
    static const std::set<std::string>& defaultProtected();
    // The desktop's own programs are never offered: the file managers, which hold the user's
    // folder windows and may draw the desktop, the session, its panels, keyrings, settings and
    // package managers (AppNames::systemTools, by table id).
    static const std::set<std::string>& neverOffered();

    // Leaves out this program, the last frontmost other application and the desktop's own; the
    // rest marked protected, or recommended when idle for 30 minutes (10 with a third of a core
    // busy) and not in use. Largest memory first, equal memory in input order.
    static std::vector<CleanerCandidate> candidates(const std::vector<CleanerApp>& apps, const std::set<std::string>& protectedIDs,
                                                    const std::optional<std::string>& frontmost,
                                                    const std::optional<std::string>& own);

    // A cache folder named like an application ID ("org.example.App") of no running application.
    static bool isAppCacheName(const std::string& name, const std::vector<std::string>& runningIDs);
    // A running program lies inside the folder.
    static bool holdsProcess(const std::string& folder, const std::vector<std::string>& processPaths);

    // The chosen groups tested again against the machine as it is now, just before deleting: app
    // caches narrowed to those still of no running application and holding no program, projects
    // narrowed to real node_modules folders inside their root still unused for 30 days, package
    // caches left out while their tool runs. Logs and the Trash pass as they are. `now` is
    // seconds since 1970.
    static std::vector<CleanTarget> recheck(const std::vector<CleanTarget>& chosen, const std::vector<std::string>& runningIDs,
                                            const std::vector<std::string>& processPaths,
                                            const std::vector<ToolProc>& tools, double now);
};

}  // namespace kettlemoor
