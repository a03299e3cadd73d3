#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

enum class ModeKind {
    report,      // prints its own lines and returns its own status
    handOver,    // receives the whole argument list, parses its own options, returns its status
    folder,      // runs through the folder runner
    screenshot,  // as folder, inside its own empty settings suite
    check,       // a manifest check run off the main thread while the main loop serves the queue
    testRun,     // --qa-defaults: the only option after which the program keeps running
    info,        // prints a text about the program and returns its status; needs no application object
};

using StatusMode = std::function<int(const Arguments&)>;
using FolderBody = std::function<void(const std::filesystem::path&)>;  // throws on failure
using CheckMode = std::function<int(const std::optional<std::filesystem::path>&)>;

// What --help says of a mode, in Korean (the usage shows it through the English table): what
// follows the option, and what the mode does.
struct Usage {
    std::string_view arguments;
    std::string_view summary;
};

// One row of the option table. A row whose subsystem is not built yet has no handler; the entry
// treats its option like any unknown argument.
struct Mode {
    std::string_view option;
    ModeKind kind;
    std::string_view suite = {};  // screenshot modes only
    StatusMode run = {};          // report, handOver
    FolderBody body = {};         // folder, screenshot
    CheckMode check = {};         // check
    Usage usage = {};
    std::string_view alias = {};  // a second spelling of the option

    bool wired() const;
    bool given(const Arguments& arguments) const;
};

// The forty-four options of the program's modes in the order they are tested, then --help (-h)
// and --version; the first one present wins.
std::vector<Mode> modeTable();

const Mode* selectMode(const std::vector<Mode>& table, const Arguments& arguments);

// --help: how to start the program, then every mode of the table on a line of its own.
void writeUsage(const std::vector<Mode>& table, std::ostream& out);

// The options of the social test between two copies, read only after --qa-defaults: the host's,
// the joiner's and the meet's scripts run only when one of them is named.
struct TestRunOption {
    std::string_view option;
    Usage usage;
};
std::vector<TestRunOption> socialTestOptions();
// --help after the modes: what each option of the social test does, and what naming one changes.
void writeSocialTestUsage(const std::vector<TestRunOption>& options, std::ostream& out);
// --version: the program's name and its version, on one line.
void writeVersion(std::ostream& out);

}  // namespace kettlemoor
