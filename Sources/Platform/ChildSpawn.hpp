#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts a program by its absolute path with an argument vector: no shell and no search of PATH.
// Only the three standard descriptors reach it, and it starts with default signal handling and
// nothing blocked, whatever the calling thread has blocked or ignored (SIGPIPE above all, which
// node programs rely on).
struct ChildSpawn {
    static constexpr int inherit = -1;     // keep the program's own descriptor
    static constexpr int nullDevice = -2;  // /dev/null

    struct Plan {
        std::vector<std::string> argv;  // argv[0] is the program's path
        // "KEY=value" texts; none: the program's own environment.
        std::optional<std::vector<std::string>> environment;
        int input = inherit;   // a descriptor for the child's 0, inherit or nullDevice
        int output = inherit;  // for 1
        int errors = inherit;  // for 2; output's descriptor merges the two
        std::optional<std::filesystem::path> folder;
        bool ownGroup = false;  // a process group of its own, led by the child
        // SIGTERM to the child when the thread that started it ends, the program with it: for a
        // child the program waits for, never for one that is meant to outlive it.
        bool endsWithParent = false;
    };

    // The child's pid, or nothing when it could not be started.
    static std::optional<pid_t> start(const Plan& plan);
};

}  // namespace platform
