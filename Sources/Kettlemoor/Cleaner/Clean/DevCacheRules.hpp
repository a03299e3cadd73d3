#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"

namespace kettlemoor {

// When a package manager's cache may be cleaned: never while a tool that uses it runs.
struct DevCacheRules {
    // The words that name the tool a process runs: its name, its program, its first arguments.
    static std::set<std::string> words(const ToolProc& tool);
    static bool uses(const ToolProc& tool, CleanTarget::Kind kind);
    // Why the cache is skipped this time ("npm 실행 중이라 이번엔 건너뛰어요"), or nothing.
    static std::optional<std::string> blocker(CleanTarget::Kind kind, const std::vector<ToolProc>& tools);
};

}  // namespace kettlemoor
