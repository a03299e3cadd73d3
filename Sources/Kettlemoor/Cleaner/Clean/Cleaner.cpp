/*
 * Assembles one CleanerScan from running applications, the user's files and login items, reading
 * the machine through the Machine it is given. Applications come first, because the IDs found with
 * them go into the file scan. The record of application use comes from a shared AppActivity, so it
 * reaches back before the scan.
 */
#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"

#include <chrono>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerFiles.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Cleaner/Apps/AppActivity.hpp"
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"

namespace kettlemoor {
namespace {

double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Cleaner::Machine Cleaner::Machine::live() {
    Machine machine;
    machine.places = CleanerPlaces::fromEnvironment();
    machine.run = Shell::standard();
    // scanNow() calls now directly, and a default Machine leaves it empty, which would throw
    // std::bad_function_call. A Machine built by hand must set it too.
    machine.now = wallClock;
    return machine;
}

std::vector<std::string> Cleaner::processPaths(const std::string& root) {
    std::vector<std::string> paths;
    Processes::forEach(root, [&](Processes::Reading&& reading) {
        if (auto path = Processes::executablePath(reading.row.pid, root)) paths.push_back(std::move(*path));
    });
    return paths;
}

std::set<std::string> Cleaner::protectedIDs(const platform::SettingsStore& store) {
    const auto stored = store.value("cleanerProtected");
    const auto* list = stored ? stored->get<platform::SettingsValue::Array>() : nullptr;
    // A saved empty list is still a list: it yields an empty set, not the defaults.
    if (!list) return CleanerRules::defaultProtected();
    std::set<std::string> ids;
    for (const auto& value : *list) {
        const auto* id = value.get<std::string>();
        // One entry that is not a text discards the whole list, so a damaged setting falls back to
        // the defaults instead of protecting only part of what was chosen.
        if (!id) return CleanerRules::defaultProtected();
        ids.insert(*id);
    }
    return ids;
}

CleanerScan Cleaner::scanNow(const std::set<std::string>& protectedIDs, const Machine& machine) {
    std::vector<std::string> runningIDs;
    // The groups are only the applications shown to the user, while runningIDs also receives the
    // IDs of running groups that are not shown.
    const auto groups = RunningApps::list(machine.places.dataDirs, &runningIDs, machine.root);
    // list() leaves this program out of its groups, so its own ID is added here to count as
    // running in the file scan.
    runningIDs.emplace_back(AppNames::own);
    // Without groups there is no process to match, so the lookup is skipped.
    const auto awake = groups.empty() ? std::set<std::int32_t>{} : KeepAwake::pids(machine.run);
    const auto measured = RunningApps::measure(groups, machine.measureWindow, AppActivity::shared().use(machine.now()),
                                               awake, machine.root);

    CleanerScan scan;
    scan.apps = CleanerRules::candidates(measured, protectedIDs, std::nullopt, std::string(AppNames::own));
    // Read again because measuring takes time; the file scan and the login items share this later
    // moment.
    const double now = machine.now();
    scan.files = CleanerFiles::scan(machine.places, {.runningIDs = runningIDs,
                                                     .processPaths = processPaths(machine.root),
                                                     .tools = ToolProc::running(machine.root),
                                                     .now = now,
                                                     .nodeBudget = machine.nodeBudget});
    scan.agents = LoginItems::scan(machine.places, machine.run, now, machine.root);
    return scan;
}

}  // namespace kettlemoor
