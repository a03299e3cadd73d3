#pragma once

#include <functional>
#include <iosfwd>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

class DriftCenter;

// The guard's one-shot checks from the command line.
struct DriftCLI {
    // Runs the main loop for about that many seconds while a check waits.
    using Pump = std::function<void(double seconds)>;

    // --drift-dry-run [--tabs]: how the guard judges the front application, and what it would
    // close. 0, or 1 without a front application. Closes nothing and writes no file. With --tabs
    // and tab reading on, a browser's front tab is read through its extension, whose host is
    // given a moment to reach this process.
    static int dryRun(const Arguments& arguments, DriftCenter& center, std::ostream& out, const Pump& pump);
    // --drift-qa-terminate <id>: quits the program's own test application in front and reports
    // whether it ended within 5 seconds. 0 when it ended, 1 when not, 2 for a wrong target.
    static int qaTerminate(const Arguments& arguments, DriftCenter& center, std::ostream& out, std::ostream& err,
                           const Pump& pump);

    // The rows of the option table: the shared guard, standard output and error, the Qt loop.
    static int runDryRun(const Arguments& arguments);
    static int runQATerminate(const Arguments& arguments);
};

}  // namespace kettlemoor
