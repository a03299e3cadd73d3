#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/ProcRow.hpp"

namespace kettlemoor {

// Reads of the process table under <root>/proc. Nothing is cached; any thread. A process that
// ends between the listing and the read simply gives nothing.
struct Processes {
    struct Reading {
        ProcRow row;
        double cpuSeconds = 0;  // user + system time so far
    };
    // The owner is the process's effective user, as the kernel shows it on the process's folder;
    // a process that made itself non-dumpable shows as root's.
    static std::optional<Reading> read(std::int32_t pid, const std::string& root = "/");
    // Every process that can be read, in no particular order. Cheaper than read() per pid.
    static void forEach(const std::string& root, const std::function<void(Reading&&)>& fn);

    // The whole argument vector, the program's own name first; empty when it cannot be read.
    static std::vector<std::string> commandLine(std::int32_t pid, const std::string& root = "/");
    // The arguments after the program's own name; empty when they cannot be read.
    static std::vector<std::string> arguments(std::int32_t pid, const std::string& root = "/");
    // The executable's path; nothing for another user's process or a kernel thread.
    static std::optional<std::string> executablePath(std::int32_t pid, const std::string& root = "/");
    // The process's control group in the unified hierarchy, e.g.
    // "/user.slice/user-1000.slice/user@1000.service/app.slice/app-firefox-1234.scope".
    static std::optional<std::string> controlGroup(std::int32_t pid, const std::string& root = "/");
};

}  // namespace kettlemoor
