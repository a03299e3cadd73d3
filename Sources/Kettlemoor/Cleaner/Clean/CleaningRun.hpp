#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerDeletion.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerFiles.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"

namespace kettlemoor {

// Carries out what the user picked: asks the apps to quit, sends the picked runaway processes
// SIGTERM once it is sure they are still the same processes, waits for both, tests the chosen
// file groups again and deletes them, then empties the Trash when it was chosen. Nothing is
// forced; every app or process that was not asked, or did not stop, is named in the result.
// Blocks its caller; the memory readings are left to the caller.
struct CleaningRun {
    struct Machine {
        // Asks the app to quit; the process whose end means it quit, or nothing when not asked.
        std::function<std::optional<ProcKey>(const CleanerApp&)> askToQuit;
        std::function<bool(const ProcKey&)> hasQuit;
        // The machine as it is after the wait, for the last test of the file groups.
        std::function<CleanerFiles::Facts()> facts;
        std::vector<std::string> keep;   // the program's own folders, never deleted from
        double wait = 5;                 // seconds at most for the apps and processes to end
        double poll = 0.25;

        static Machine live(const CleanerPlaces& places);
    };

    static CleanerResult run(const CleanerModel::CleanPlan& plan, const Machine& machine);
};

}  // namespace kettlemoor
