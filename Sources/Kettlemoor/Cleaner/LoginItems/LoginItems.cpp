/*
 * Builds the list of login items from two sources, autostart entries and user units, each read
 * from its live folder and from the shared archive folder. scan asks systemctl about the live
 * units, parseJobs turns the answer into a map by unit name, and list joins that map with the
 * files. Autostart entries have no service manager state, so their pid is looked up through the
 * control groups of the user's processes. Nothing is changed or kept between calls.
 */
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>

#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginSchedule.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"
#include "Kettlemoor/Cleaner/LoginItems/UnitFile.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

constexpr std::string_view systemctl = "/usr/bin/systemctl";
constexpr std::string_view unitKinds[] = {".service", ".timer", ".path"};

// The name must be longer than the suffix, so a file called just ".timer" is not a unit.
bool isUnitName(std::string_view name) {
    return std::any_of(std::begin(unitKinds), std::end(unitKinds), [&](std::string_view kind) {
        return name.size() > kind.size() && name.ends_with(kind);
    });
}

// Cuts at the last dot only: "org.example.App.desktop" becomes "org.example.App".
std::string stem(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))); }

// What a command line runs: the last absolute path among its arguments (the script an
// interpreter is given), else the command itself.
std::string programOf(const std::vector<std::string>& words) {
    // Runs from the last word down to index 1 and leaves out the command itself: "python3
    // /opt/a.py -v" gives "/opt/a.py", while "/usr/bin/app -v" falls through to "/usr/bin/app".
    for (std::size_t i = words.size(); i-- > 1;) {
        if (words[i].starts_with('/')) return words[i];
    }
    return words.empty() ? "?" : words.front();
}

std::string serviceProgram(const UnitFile& unit) {
    auto command = unit.value("Service", "ExecStart").value_or("");
    // "-", "@", "+", "!" and ":" before the path change how systemd runs it, not what.
    command.erase(0, command.find_first_not_of("-@+!:"));
    return programOf(DesktopEntry::words(command));
}

// A timer or path unit runs the service named by Unit=, else the service of its own name.
std::string triggeredProgram(const std::string& folder, std::string_view name, const UnitFile& unit, bool timer) {
    // Without Unit=, "backup.timer" leads to "backup.service".
    const auto target = unit.value(timer ? "Timer" : "Path", "Unit").value_or(stem(name) + ".service");
    // The name is appended to the folder, so one with a slash could point outside it.
    if (target.find('/') != std::string::npos) return "?";
    const auto service = UnitFile::read(folder + "/" + target);
    return service ? serviceProgram(*service) : "?";
}

// The lowest pid of each of the user's control groups, by the group's last component.
std::unordered_map<std::string, std::int32_t> groupLeaders(const std::string& root) {
    // One pass over the processes serves all autostart entries, instead of one pass for each.
    std::unordered_map<std::string, std::int32_t> leaders;
    const std::uint32_t uid = ::getuid();
    Processes::forEach(root, [&](Processes::Reading&& reading) {
        if (reading.row.uid != uid) return;
        const auto group = Processes::controlGroup(reading.row.pid, root);
        if (!group) return;
        // For "/user.slice/app.slice/app-x.scope" this keeps "app-x.scope"; a path without a slash
        // is kept whole, as npos + 1 is 0.
        const std::string leaf = group->substr(group->rfind('/') + 1);
        auto [at, fresh] = leaders.try_emplace(leaf, reading.row.pid);
        if (!fresh) at->second = std::min(at->second, reading.row.pid);
    });
    return leaders;
}

// Several groups can match the same id; the lowest of their leading pids is taken, so the result
// does not depend on the map's order. 0 means no match.
std::int32_t autostartPid(const std::unordered_map<std::string, std::int32_t>& leaders, const std::string& id) {
    std::int32_t pid = 0;
    for (const auto& [leaf, leader] : leaders) {
        const auto ids = RunningApps::possibleIDs(leaf);
        if (std::find(ids.begin(), ids.end(), id) != ids.end() && (pid == 0 || leader < pid)) pid = leader;
    }
    return pid;
}

// An entry together with the folder it was found in, which is the archive exactly when disabled is
// true.
struct Candidate {
    std::string folder, name;
    bool disabled;
};

// The entries of the folder and then those of the archive that are wanted.
std::vector<Candidate> candidates(const CleanerPlaces& places, const std::string& folder, bool (*wanted)(std::string_view)) {
    std::vector<Candidate> found;
    // The archive holds autostart entries and units side by side, so the name filter is what
    // separates the two kinds there.
    for (const bool disabled : {false, true}) {
        const std::string dir = disabled ? LoginItems::archiveFolder(places) : folder;
        for (const auto& name : SafePath::entries(dir)) {
            if (wanted(name)) found.push_back({dir, name, disabled});
        }
    }
    return found;
}

// 8 is the length of ".desktop", so a file with nothing before the suffix is left out.
bool isAutostartName(std::string_view name) { return name.size() > 8 && name.ends_with(".desktop"); }

}  // namespace

// The order decides: being turned off outranks a pid, and a pid outranks loaded.
std::string LaunchAgent::state() const {
    if (disabled) return L("꺼 둠");
    if (pid > 0) return L("실행 중");
    if (loaded) return L("켜짐");
    return L("등록만 됨");
}

// Reads blocks of Key=Value lines, one block per unit, separated by blank lines. The keys may come
// in any order, as a block is only judged when it ends.
LoginItems::Jobs LoginItems::parseJobs(std::string_view shown) {
    Jobs jobs;
    std::string id;
    Job job;
    std::optional<std::string> load, active;
    // Stores the block read so far and clears everything, so that a property missing from the next
    // block does not inherit the previous unit's value. A block without an Id is dropped, which
    // makes repeated blank lines harmless.
    const auto finish = [&] {
        if (!id.empty()) {
            // Both properties must be present: "loaded" with "active" or "activating" counts,
            // "loaded" with "inactive" does not.
            job.loaded = load == "loaded" && active && *active != "inactive";
            jobs[id] = job;
        }
        id.clear();
        job = {};
        load.reset();
        active.reset();
    };
    systemfiles::forEachLine(shown, [&](std::string_view line) {
        if (line.empty()) return finish();
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const auto key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (key == "Id") id = value;
        if (key == "LoadState") load = value;
        if (key == "ActiveState") active = value;
        if (key == "MainPID") job.pid = static_cast<std::int32_t>(systemfiles::parseInteger(value).value_or(0));
    });
    // The last block need not be followed by a blank line, so it is closed here.
    finish();
    return jobs;
}

std::optional<LoginItems::Jobs> LoginItems::jobs(const Shell::Runner& run, const std::vector<std::string>& units) {
    // With no unit named, systemctl show would describe the manager itself, so it is not run at
    // all.
    if (units.empty()) return Jobs{};
    std::vector<std::string> argv{std::string(systemctl), "--user", "show", "--property=Id,LoadState,ActiveState,MainPID", "--"};
    argv.insert(argv.end(), units.begin(), units.end());
    const auto result = run(argv);
    // Nothing means the question failed, unlike an empty map; disable refuses in that case, while
    // scan carries on.
    if (result.status != 0) return std::nullopt;
    return parseJobs(result.out);
}

// With home "/home/u", "/home/u/bin/x" counts and "/home/u/.local/bin/x" does not. A bare command
// name such as "firefox" never matches, and a hidden folder further down is not looked at.
bool LoginItems::isMine(const std::string& program, const std::string& home) {
    return program.starts_with(home + "/") && !program.starts_with(home + "/.");
}

std::vector<LaunchAgent> LoginItems::list(const CleanerPlaces& places, const Jobs& jobs, std::string_view own, double now,
                                        const std::string& root) {
    std::vector<LaunchAgent> items;
    // Both loops hand their items through here, so the own-prefix filter and the mine mark apply
    // to either kind; the false they pass for mine is overwritten.
    const auto keep = [&](LaunchAgent item) {
        if (!own.empty() && item.label.starts_with(own)) return;
        item.mine = isMine(item.program, places.home);
        items.push_back(std::move(item));
    };

    const auto autostart = candidates(places, autostartFolder(places), isAutostartName);
    // Walking all processes is the costly part, so it is skipped when there is no autostart entry
    // to match.
    const auto leaders = autostart.empty() ? std::unordered_map<std::string, std::int32_t>{} : groupLeaders(root);
    for (const auto& c : autostart) {
        const auto entry = DesktopEntry::read(c.folder + "/" + c.name);
        if (!entry) continue;
        // An entry counts as on unless one of the two keys says otherwise; a missing
        // X-GNOME-Autostart-enabled leaves it on.
        const bool enabled = !entry->flag("Hidden") && entry->value("X-GNOME-Autostart-enabled") != "false";
        keep({.label = c.name,
              .program = programOf(entry->command()),
              .file = c.folder + "/" + c.name,
              .loaded = enabled,
              .disabled = c.disabled,
              .pid = c.disabled ? 0 : autostartPid(leaders, stem(c.name)),
              .when = LoginSchedule::autostart(),
              .mine = false});
    }

    for (const auto& c : candidates(places, unitFolder(places), [](std::string_view name) { return isUnitName(name); })) {
        const auto unit = UnitFile::read(c.folder + "/" + c.name);
        if (!unit) continue;
        const bool service = c.name.ends_with(".service");
        // A unit absent from the map, such as an archived one that scan did not ask about, is
        // listed as not loaded and with pid 0.
        const auto job = jobs.find(c.name);
        keep({.label = c.name,
              .program = service ? serviceProgram(*unit) : triggeredProgram(c.folder, c.name, *unit, c.name.ends_with(".timer")),
              .file = c.folder + "/" + c.name,
              .loaded = job != jobs.end() && job->second.loaded,
              .disabled = c.disabled,
              .pid = c.disabled || job == jobs.end() ? 0 : job->second.pid,
              .when = LoginSchedule::unit(c.name, *unit, now),
              .mine = false});
    }

    // Folder listings come in no fixed order; sorting puts turned-on items first and then goes by
    // label, so "b.timer" that is on precedes "a.timer" that is off.
    std::stable_sort(items.begin(), items.end(), [](const LaunchAgent& a, const LaunchAgent& b) {
        if (a.disabled != b.disabled) return !a.disabled;
        return a.label < b.label;
    });
    return items;
}

std::vector<LaunchAgent> LoginItems::scan(const CleanerPlaces& places, const Shell::Runner& run, double now,
                                        const std::string& root, std::string_view own) {
    std::vector<std::string> units;
    // Only the live folder is asked about, since archived units are out of the service manager's
    // sight.
    for (const auto& name : SafePath::entries(unitFolder(places))) {
        if (isUnitName(name)) units.push_back(name);
    }
    std::sort(units.begin(), units.end());
    // If systemctl fails, the units are still listed from their files, only without a loaded state
    // or pid.
    return list(places, jobs(run, units).value_or(Jobs{}), own, now, root);
}

}  // namespace kettlemoor
