/*
 * Ends the picked apps and processes first, waits for them, and only then deletes files. That
 * order matters: the facts for the last file test are gathered after the wait, so the caches of an
 * app that has quit can go, while those of one still running are held back. The effects on apps
 * and the process facts come in through Machine, so `run` can work with other functions than those
 * of `live`. Runaway processes and deletions are handled directly.
 */
#include "Kettlemoor/Cleaner/Clean/CleaningRun.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Cleaner/Apps/PoliteQuit.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"
#include "Kettlemoor/Cleaner/Apps/VerifiedProcess.hpp"

namespace kettlemoor {
namespace {

double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct Asked {
    CleanerApp app;
    ProcKey leader;
};

}  // namespace

CleaningRun::Machine CleaningRun::Machine::live(const CleanerPlaces& places) {
    Machine machine;
    // The lambdas hold their own copy of the data folders, so the Machine may outlive `places`.
    machine.askToQuit = [dataDirs = places.dataDirs](const CleanerApp& app) { return PoliteQuit::ask(app, dataDirs); };
    machine.hasQuit = PoliteQuit::gone;
    machine.facts = [dataDirs = places.dataDirs] {
        CleanerFiles::Facts facts;
        RunningApps::list(dataDirs, &facts.runningIDs);
        // This ID is added by hand, so a cache folder named after it fails the test for unused app
        // caches whether or not the listing contains it.
        facts.runningIDs.emplace_back(AppNames::own);
        facts.processPaths = Cleaner::processPaths();
        facts.tools = ToolProc::running();
        facts.now = wallClock();
        return facts;
    };
    for (const auto& base : {places.data, places.config, places.cache, places.state}) {
        machine.keep.push_back(base + "/Kettlemoor");
    }
    return machine;
}

CleanerResult CleaningRun::run(const CleanerModel::CleanPlan& plan, const Machine& machine) {
    CleanerResult result;
    std::vector<Asked> asked;
    for (const auto& app : plan.apps) {
        if (auto leader = machine.askToQuit(app)) {
            asked.push_back({app, *leader});
        } else {
            result.skipped.push_back(app.name);
        }
    }
    std::vector<VerifiedProcess> signalled;
    for (const auto& runaway : plan.runaways) {
        // Both a process that cannot be opened as the picked one and one that cannot be signalled
        // end up as skipped. An opened one is kept, because the wait and the final report ask that
        // same object whether it still runs.
        auto process = VerifiedProcess::open(runaway);
        if (process && process->terminate()) {
            signalled.push_back(std::move(*process));
        } else {
            result.skipped.push_back(runaway.name);
        }
    }

    const auto appRunning = [&](const Asked& a) { return !machine.hasQuit(a.leader); };
    const auto processRunning = [](const VerifiedProcess& p) { return p.running(); };
    // The steady clock keeps a change of the system time from stretching or cutting the wait. With
    // the defaults of 5 and 0.25 seconds the loop sleeps about 20 times at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(machine.wait);
    // The loop ends as soon as nothing asked or signalled is left running, and does not sleep at
    // all when both lists are empty.
    while ((std::any_of(asked.begin(), asked.end(), appRunning) ||
            std::any_of(signalled.begin(), signalled.end(), processRunning)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::duration<double>(machine.poll));
    }

    // The state is read afresh, so an app that ended during the last sleep still counts as quit.
    for (const auto& a : asked) (appRunning(a) ? result.asked : result.quit).push_back(a.app.name);
    for (const auto& p : signalled) (p.running() ? result.stubborn : result.stopped).push_back(p.candidate().name);

    const auto facts = machine.facts();
    const auto files =
        CleanerRules::recheck(plan.files, facts.runningIDs, facts.processPaths, facts.tools, facts.now);
    result.freed = CleanerDeletion::remove(files, machine.keep);

    // The Trash is emptied through its own call after the other groups, and the bytes it frees are
    // added to theirs. `trashEmptied` is set only when the user chose it.
    const auto trash = std::find_if(plan.files.begin(), plan.files.end(),
                                    [](const CleanTarget& t) { return t.kind == CleanTarget::Kind::trash; });
    if (trash != plan.files.end()) {
        const auto emptied = CleanerDeletion::emptyTrash(trash->root);
        result.freed += emptied.freed;
        result.trashEmptied = emptied.emptied;
    }
    return result;
}

}  // namespace kettlemoor
