#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"
#include "Kettlemoor/Cleaner/Apps/Shell.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// What one scan found.
struct CleanerScan {
    std::vector<CleanerCandidate> apps;
    std::vector<CleanTarget> files;
    std::vector<LaunchAgent> agents;
};

// One look at the machine for the cleaner. Reads only: nothing here quits, signals, deletes or
// writes. Blocks its caller for the measuring window, the file walks and the project search.
struct Cleaner {
    // The parts of the machine a scan reads; tests point them at a made-up home and /proc.
    struct Machine {
        CleanerPlaces places;
        Shell::Runner run;
        std::string root = "/";     // the file tree whose /proc is read
        double measureWindow = 1;   // seconds between the two samples of the applications
        double nodeBudget = 15;     // seconds for the project search
        std::function<double()> now;  // seconds since 1970

        static Machine live();
    };

    // The IDs saved under "cleanerProtected", or the default set when nothing (or no list of
    // texts) is saved there.
    static std::set<std::string> protectedIDs(const platform::SettingsStore& store);

    // The executables of all processes whose executable can be read.
    static std::vector<std::string> processPaths(const std::string& root = "/");

    static CleanerScan scanNow(const std::set<std::string>& protectedIDs, const Machine& machine);
};

}  // namespace kettlemoor
