/*
 * Finds the user's running applications from their systemd control groups and measures them.
 * list() gathers processes by group, derives desktop entry ids from each group's name and keeps
 * the groups that have a visible entry; measure() takes those groups, samples their processes
 * twice and fills in memory, processor use and idle time. Both read the process files below
 * `root`.
 */
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <thread>
#include <unordered_map>

#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {
namespace {

std::string_view leaf(std::string_view group) {
    const auto slash = group.rfind('/');
    return slash == std::string_view::npos ? group : group.substr(slash + 1);
}

// Undoes systemd's escaping in unit names: "google\x2dchrome" becomes "google-chrome". A backslash
// without "x" and two hex digits after it is kept as it is.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\\x") && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

double ticksPerSecond() {
    const long value = ::sysconf(_SC_CLK_TCK);
    return value > 0 ? static_cast<double>(value) : 100.0;
}

// The proportional size divides each shared page among the processes that map it, so adding up an
// application's processes does not count shared memory several times. The file gives kB: "Pss:
// 2048 kB" makes 2097152 bytes. An unreadable file counts as 0.
std::uint64_t proportionalSetSize(std::int32_t pid, const std::string& root) {
    const auto text = systemfiles::read(systemfiles::join(root, "proc/" + std::to_string(pid) + "/smaps_rollup"));
    std::uint64_t bytes = 0;
    if (!text) return bytes;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        if (!line.starts_with("Pss:")) return;
        const auto f = systemfiles::fields(line);
        if (f.size() >= 2) bytes = systemfiles::parseUnsigned(f[1]).value_or(0) * 1024;
    });
    return bytes;
}

// The first folder that has the entry wins, so the order of dataDirs is the order of precedence.
std::optional<DesktopEntry> findEntry(const std::vector<std::string>& dataDirs, const std::string& id) {
    for (const auto& folder : dataDirs) {
        if (auto entry = DesktopEntry::read(folder + "/applications/" + id + ".desktop")) return entry;
    }
    return std::nullopt;
}

}  // namespace

// For example, "app-gnome-google\x2dchrome-4321.scope" loses its prefix, suffix and number,
// leaving "gnome-google\x2dchrome", and gives "gnome-google-chrome" and "google-chrome". The name
// is split at dashes before it is unescaped, as an escaped dash belongs to the id and is no
// separator. An empty result means the group is no application.
std::vector<std::string> RunningApps::possibleIDs(std::string_view groupName) {
    std::string_view name = leaf(groupName);
    if (!name.starts_with("app-")) return {};
    name.remove_prefix(4);
    if (name.ends_with(".service")) {
        name.remove_suffix(8);
        if (const auto at = name.rfind('@'); at != std::string_view::npos) name = name.substr(0, at);
    } else if (name.ends_with(".scope")) {
        name.remove_suffix(6);
        const auto dash = name.rfind('-');
        if (dash == std::string_view::npos) return {};
        name = name.substr(0, dash);  // the launch's number
    } else {
        return {};
    }
    std::vector<std::string> ids{unescaped(name)};
    // A launcher names itself first: "gnome-", "flatpak-", "kde-".
    if (const auto dash = name.find('-'); dash != std::string_view::npos && dash + 1 < name.size()) {
        ids.push_back(unescaped(name.substr(dash + 1)));
    }
    // A name such as "app-.service" leaves nothing between its prefix and suffix.
    if (ids.front().empty()) ids.erase(ids.begin());
    return ids;
}

std::vector<RunningApps::Group> RunningApps::list(const std::vector<std::string>& dataDirs, std::vector<std::string>* ids,
                                                  const std::string& root) {
    const std::uint32_t uid = ::getuid();
    const std::int32_t own = static_cast<std::int32_t>(::getpid());
    std::map<std::string, std::vector<Processes::Reading>> byGroup;  // ordered: a stable report
    std::unordered_map<std::int32_t, std::string> groupOf;
    Processes::forEach(root, [&](Processes::Reading&& reading) {
        if (reading.row.uid != uid) return;
        const auto group = Processes::controlGroup(reading.row.pid, root);
        if (!group || possibleIDs(*group).empty()) return;
        groupOf.emplace(reading.row.pid, *group);
        byGroup[*group].push_back(std::move(reading));
    });
    const double uptime = Sysctl::uptime(root);
    std::vector<Group> groups;
    for (auto& [group, members] : byGroup) {
        const auto candidates = possibleIDs(group);
        // Done before the group can be skipped, so the caller also gets the ids of groups that do
        // not end up in the list, this program's own among them.
        if (ids) ids->insert(ids->end(), candidates.begin(), candidates.end());
        if (std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.row.pid == own; })) continue;
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.row.pid < b.row.pid; });
        // The leader is the lowest pid whose parent lies outside the group, that is, the process
        // the launch began with.
        const auto leader = std::find_if(members.begin(), members.end(), [&](const auto& m) {
            const auto parent = groupOf.find(m.row.ppid);
            return parent == groupOf.end() || parent->second != group;
        });
        if (leader == members.end()) continue;
        // The full name is tried before the one without its first part. The first entry found
        // decides: when it is hidden the group is dropped, and the second id is not tried.
        for (const auto& id : candidates) {
            const auto entry = findEntry(dataDirs, id);
            if (!entry) continue;
            if (entry->flag("NoDisplay") || entry->flag("Hidden")) break;
            // The start is in clock ticks since boot: at an uptime of 1000 s and 100 ticks per
            // second, a start of 40000 gives an age of 600 s.
            Group app{id, entry->localized("Name").value_or(id), leader->row.pid, {leader->row.pid},
                      std::max(0.0, uptime - static_cast<double>(leader->row.start) / ticksPerSecond()), group};
            for (const auto& m : members) {
                if (m.row.pid != leader->row.pid) app.pids.push_back(m.row.pid);
            }
            groups.push_back(std::move(app));
            break;
        }
    }
    return groups;
}

// Blocks the calling thread for `window` seconds between the two samples, so it does not belong on
// the main thread.
std::vector<CleanerApp> RunningApps::measure(const std::vector<Group>& groups, double window, const AppUse& use,
                                             const std::set<std::int32_t>& awake, const std::string& root) {
    using Clock = std::chrono::steady_clock;
    const auto sample = [&] {
        std::unordered_map<std::int32_t, Processes::Reading> readings;
        for (const auto& group : groups) {
            for (const auto pid : group.pids) {
                if (auto reading = Processes::read(pid, root)) readings.emplace(pid, std::move(*reading));
            }
        }
        return readings;
    };
    const auto first = sample();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    const auto second = sample();
    // The measured time is used, as the sleep may run long; the floor of 0.1 also avoids dividing
    // by zero for a window of 0.
    const double elapsed = std::max(0.1, std::chrono::duration<double>(Clock::now() - t0).count());

    std::vector<CleanerApp> apps;
    for (const auto& group : groups) {
        CleanerApp app;
        app.pid = group.leader;
        app.bundleID = group.id;
        app.name = group.name;
        app.path = Processes::executablePath(group.leader, root).value_or("");
        double seconds = 0;
        for (const auto pid : group.pids) {
            // Stands before the checks on the samples, so a process that could not be read still
            // marks its application as in use.
            app.inUse = app.inUse || awake.contains(pid);
            const auto before = first.find(pid);
            const auto after = second.find(pid);
            if (after == second.end()) continue;
            app.memory += proportionalSetSize(pid, root);
            // A reused pid is another process; a count that went back adds nothing.
            if (before == first.end() || before->second.row.start != after->second.row.start) continue;
            seconds += std::max(0.0, after->second.cpuSeconds - before->second.cpuSeconds);
        }
        // In processors' worth of time: 3 seconds of work over 2 elapsed seconds gives 1.5, so
        // several busy processes can pass 1.
        app.cpu = seconds / elapsed;
        if (const auto seen = use.sinceFront.find(group.controlGroup); seen != use.sinceFront.end()) {
            // `use` was taken before the sampling, so the time spent here is added.
            app.idle = seen->second + elapsed;
        } else {
            // Not seen in front, so the idle time is only known to be at least the shorter of its
            // age and the watch: an age of 3600 s with 600 s watched and 1 s elapsed gives 601.
            app.idle = std::max(0.0, std::min(group.age, use.watched + elapsed));
            app.idleAtLeast = true;
        }
        apps.push_back(std::move(app));
    }
    return apps;
}

}  // namespace kettlemoor
