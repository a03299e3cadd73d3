#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Kettlemoor/main/Arguments.hpp"

namespace kettlemoor {

enum class ModeKind {
    report,      // prints its own lines and returns its own status
    handOver,    // receives the whole argument list, parses its own options, returns its status
    folder,      // runs through the folder runner
    screenshot,  // as folder, inside its own empty settings suite
    check,       // a manifest check run off the main thread while the main loop serves the queue
    testRun,     // --qa-defaults: the only option after which the program keeps running
};

using StatusMode = std::function<int(const Arguments&)>;
using FolderBody = std::function<void(const std::filesystem::path&)>;  // throws on failure
using CheckMode = std::function<int(const std::optional<std::filesystem::path>&)>;

// One row of the option table. A row whose subsystem is not built yet has no handler; the entry
// treats its option like any unknown argument.
struct Mode {
    std::string_view option;
    ModeKind kind;
    std::string_view suite = {};  // screenshot modes only
    StatusMode run = {};          // report, handOver
    FolderBody body = {};         // folder, screenshot
    CheckMode check = {};         // check

    bool wired() const;
};

// The forty-four options in the order they are tested; the first one present wins.
std::vector<Mode> modeTable();

const Mode* selectMode(const std::vector<Mode>& table, const Arguments& arguments);

}  // namespace kettlemoor
