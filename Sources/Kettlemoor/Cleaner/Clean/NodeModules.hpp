#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"

namespace kettlemoor {

// The node_modules folders of projects nobody has touched for 30 days.
struct NodeModules {
    using Deadline = std::chrono::steady_clock::time_point;
    struct Found {
        std::vector<std::string> paths;
        bool complete = true;  // false when the deadline cut the search short
    };
    struct Scan {
        std::vector<NodeProject> projects;  // largest first
        bool complete = true;
    };

    static constexpr double idleSeconds = 2'592'000;

    // Depth-first below home down to depth 4, names in byte order, leaving out hidden folders,
    // the user's standard folders directly in home (skip) and application bundles.
    static Found find(const std::string& home, const std::set<std::string>& skip, Deadline deadline);
    // The latest change in the project around the folder (its .git/logs/HEAD and
    // node_modules/.package-lock.json included); nothing when the project has over 20,000 entries.
    static std::optional<double> lastUsed(const std::string& modules);
    // A running program, a working folder or an argument of a tool lies inside the project.
    static bool inUse(const std::string& modules, const std::vector<std::string>& processPaths,
                      const std::vector<ToolProc>& tools);
    // now is seconds since 1970; only the search is bound by the budget.
    static Scan scan(const std::string& home, const std::set<std::string>& skip, double now,
                     const std::vector<std::string>& processPaths, const std::vector<ToolProc>& tools, double budget);
};

}  // namespace kettlemoor
