#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"
#include "Kettlemoor/Models/MemoryStats.hpp"

namespace kettlemoor {

// "--cleaner-dry-run": what the cleaner would offer and recommend right now. Changes nothing.
struct CleanerDryRun {
    struct Facts {
        CleanerScan scan;
        MemoryStats memory;
        std::string home;
        std::string config;  // $XDG_CONFIG_HOME, for the login items' folders
        double now = 0;      // seconds since 1970
    };
    using Section = std::function<void(std::ostream&)>;

    // The report; the runaway and restart sections are written by `runaways` after the apps.
    static void print(std::ostream& out, const Facts& facts, const Section& runaways);

    // The mode: one scan of this machine with the saved protected set, printed. Status 0.
    // Needs the program's main queue (the runaway section samples on it).
    static int run(std::ostream& out);
};

}  // namespace kettlemoor
