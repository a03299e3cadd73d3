#pragma once

#include <cstdint>
#include <string>

namespace kettlemoor {

// One measured running desktop application.
struct CleanerApp {
    std::int32_t pid = 0;       // the process that leads the application's control group
    std::string bundleID;       // its desktop entry's ID, e.g. "org.gnome.Nautilus"
    std::string name;           // the entry's name in the user's language
    std::string path;           // the leading process's executable
    std::uint64_t memory = 0;   // proportional set size summed over the group's processes
    double cpu = 0;             // cores over the measuring window, summed over the group
    double idle = 0;            // seconds since the application was last known to be used
    bool idleAtLeast = false;   // idle is only a lower bound: no use of the application was seen
    bool inUse = false;         // one of its processes keeps the display or the system awake
    friend bool operator==(const CleanerApp&, const CleanerApp&) = default;
};

// An application offered for quitting. Never both protected and recommended.
struct CleanerCandidate {
    CleanerApp app;
    bool isProtected = false;
    bool recommended = false;
    friend bool operator==(const CleanerCandidate&, const CleanerCandidate&) = default;
};

}  // namespace kettlemoor
