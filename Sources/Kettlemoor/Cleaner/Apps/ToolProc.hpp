#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// One running process of the user, as far as the cache and project rules need it.
struct ToolProc {
    std::string name;               // the kernel's name, or the base name of argv[0] when it is longer
    std::string path;               // the executable
    std::vector<std::string> args;  // argv, element 0 included, for interpreters and shells only
    double age = 0;                 // seconds since it started
    std::optional<std::string> cwd;
    friend bool operator==(const ToolProc&, const ToolProc&) = default;

    // The user's processes, from /proc under root.
    static std::vector<ToolProc> running(const std::string& root = "/");
};

}  // namespace kettlemoor
