/*
 * Picks the "--qa-" options out of the command line and keeps them behind a mutex until a relaunch
 * asks for them.
 */
#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

namespace kettlemoor::RelaunchArguments {
namespace {

std::mutex keptMutex;  // guards kept
std::vector<std::string> kept;

// The test options that take no value; every other one takes the argument after it.
constexpr std::array<std::string_view, 2> switches{"--qa-pair-only", "--qa-first"};

}  // namespace

std::vector<std::string> testRunOptions(const Arguments& arguments) {
    const auto& all = arguments.all();
    std::vector<std::string> options;
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (!all[i].starts_with("--qa-")) continue;
        options.push_back(all[i]);
        const bool takesValue = std::find(switches.begin(), switches.end(), all[i]) == switches.end();
        // "--qa-defaults a b" keeps the option and "a", while "--qa-first a" keeps the option
        // alone. An argument starting with "--" is not taken as a value; the loop looks at it next
        // as an option of its own.
        if (takesValue && i + 1 < all.size() && !all[i + 1].starts_with("--")) options.push_back(all[++i]);
    }
    return options;
}

void keep(const Arguments& arguments) {
    // Built before locking, so the mutex is held only for the move.
    auto options = testRunOptions(arguments);
    std::lock_guard lock(keptMutex);
    kept = std::move(options);
}

std::vector<std::string> get() {
    std::lock_guard lock(keptMutex);
    // The copy is made before the lock is released.
    return kept;
}

}  // namespace kettlemoor::RelaunchArguments
