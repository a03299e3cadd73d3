#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/CleanerApp.hpp"

namespace kettlemoor {

// Which running applications the cleaner offers to quit, and which cache folders it may touch.
struct CleanerRules {
    // Applications protected until the user saves a choice of their own: the file managers,
    // terminals, editors, players and messengers whose quitting would hurt.
    static const std::set<std::string>& defaultProtected();
    // The desktops' file managers, which hold the user's folder windows, are never offered.
    static const std::set<std::string>& neverOffered();

    // Leaves out this program, the last frontmost other application and the file managers; the
    // rest marked protected, or recommended when idle for 30 minutes (10 with a third of a core
    // busy) and not in use. Largest memory first, equal memory in input order.
    static std::vector<CleanerCandidate> candidates(const std::vector<CleanerApp>& apps, const std::set<std::string>& protectedIDs,
                                                    const std::optional<std::string>& frontmost,
                                                    const std::optional<std::string>& own);

    // A cache folder named like an application ID ("org.example.App") of no running application.
    static bool isAppCacheName(const std::string& name, const std::vector<std::string>& runningIDs);
    // A running program lies inside the folder.
    static bool holdsProcess(const std::string& folder, const std::vector<std::string>& processPaths);
};

}  // namespace kettlemoor
