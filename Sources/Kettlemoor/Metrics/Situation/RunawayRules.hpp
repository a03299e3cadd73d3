#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/CPUHistory.hpp"
#include "Kettlemoor/Metrics/Samplers/ProcRow.hpp"

namespace kettlemoor {

// A process of the user's that kept at least half a core busy for three minutes or more and
// that no exclusion rule protects.
struct RunawayCandidate {
    std::int32_t pid = 0;
    std::uint64_t start = 0;
    std::string name;
    std::string path;
    double cpu = 0;       // average cores over the history window
    double duration = 0;  // seconds busy
    bool orphan = false;  // adopted by the init process or the user's service manager

    ProcKey id() const { return {pid, start}; }
    friend bool operator==(const RunawayCandidate&, const RunawayCandidate&) = default;
};

// Which processes may be offered for stopping. Every rule that protects a process names its
// reason, so a report can say why a busy process is left alone. A fact that cannot be read
// protects the process.
struct RunawayRules {
    // The facts the rules need about the machine's processes.
    struct Context {
        std::int32_t own = 0;  // this program
        std::uint32_t uid = 0;
        std::unordered_map<std::int32_t, ProcRow> rows;
        std::unordered_map<std::int32_t, std::string> paths;  // executables that could be read
        // Desktop applications run each in a control group of their own ("app-….scope"): the
        // process that leads it is the application, the others are parts of it.
        std::set<std::int32_t> apps;
        std::set<std::int32_t> appParts;
        // Processes of the user's login and background services (systemd user units).
        std::set<std::int32_t> services;
        // Processes that adopt orphans: the init process and the user's service manager.
        std::set<std::int32_t> reapers{1};
        std::function<std::vector<std::string>(std::int32_t)> args = [](std::int32_t) { return std::vector<std::string>{}; };
        std::function<bool(const std::string&)> isSystemProgram = [](const std::string&) { return false; };
    };

    using Histories = std::unordered_map<ProcKey, CPUHistory>;

    static const std::set<std::string>& shells();
    static const std::set<std::string>& terminals();

    static bool isShellOrTerminal(const std::string& path);
    static bool isClaudeCode(const std::string& path);
    // Installed by the distribution: under /usr, /bin, /sbin or /lib*, owned by root and
    // writable by nobody else.
    static bool isSystemProgram(const std::string& path);

    static std::optional<std::string> exclusion(std::int32_t pid, const Context& ctx);
    // Highest processor use first.
    static std::vector<RunawayCandidate> candidates(const Histories& histories, double now, const Context& ctx);

    // "~/…/bin/node": the home folder as "~", and of a long path only its first and last two pieces.
    static std::string pathHint(const std::string& path, const std::string& home);
    // "4분째 CPU 85% · 백그라운드에서 계속 돌아요"
    static std::string why(const RunawayCandidate& candidate);
};

}  // namespace kettlemoor
