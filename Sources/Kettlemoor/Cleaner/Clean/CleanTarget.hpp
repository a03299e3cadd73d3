#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// One old node_modules folder offered for deletion.
struct NodeProject {
    std::string modules;   // absolute path of the node_modules folder
    std::uint64_t bytes = 0;
    double lastUsed = 0;   // seconds since 1970 of the latest change found in the project
    friend bool operator==(const NodeProject&, const NodeProject&) = default;
};

// One group of files of one kind that the cleaner offers to delete; a scan holds at most one per kind.
struct CleanTarget {
    // No simulator or Xcode build-data kinds: those tools do not exist on this system.
    enum class Kind { logs, caches, npmCache, brewCache, pipCache, yarnCache, nodeModules, trash };

    Kind kind = Kind::logs;
    std::string root;                 // every path must stay inside it when deleted
    std::vector<std::string> paths;
    std::optional<std::uint64_t> bytes;
    bool recommended = false;
    std::optional<std::string> blocked;  // why it cannot be cleaned now
    std::vector<NodeProject> projects;
    bool partial = false;  // the project search ran out of time

    std::string title() const;
    std::string detail() const;
    friend bool operator==(const CleanTarget&, const CleanTarget&) = default;
};

}  // namespace kettlemoor
