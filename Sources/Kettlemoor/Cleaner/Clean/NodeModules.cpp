/*
 * Finds node_modules folders below the home folder and picks those whose project has long been
 * unused. `scan` runs the whole path: `find` walks the tree until a deadline, then each hit must
 * lie inside the home folder, have a lockfile beside it, and pass `lastUsed` and `inUse`. Those
 * last two also work on a single folder, so one can be judged again before deletion. In doubt a
 * project is left out: one that cannot be read or fully walked has no last use.
 */
#include "Kettlemoor/Cleaner/Clean/NodeModules.hpp"

#include <algorithm>
#include <array>

#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {
namespace {

// Limits both walks, the search from the home folder and the walk through a single project, each
// counting its own start as 0.
constexpr int deepest = 4;
constexpr int walkLimit = 20'000;
constexpr std::array<std::string_view, 6> lockfiles{"package-lock.json", "npm-shrinkwrap.json", "yarn.lock",
                                                   "pnpm-lock.yaml",    "bun.lockb",           "bun.lock"};

double modified(const struct stat& s) {
    return static_cast<double>(s.st_mtim.tv_sec) + static_cast<double>(s.st_mtim.tv_nsec) / 1e9;
}

// Both "/a" and a name without a slash give "/".
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The added slash keeps "/p/app2" from counting as inside "/p/app".
bool inside(const std::string& path, const std::string& root) {
    return path == root || path.starts_with(root + "/");
}

// One object serves the whole recursion, so all levels share the results and the stop flag. `skip`
// is only a reference and must outlive the search.
struct Search {
    const std::set<std::string>& skip;
    NodeModules::Deadline deadline;
    NodeModules::Found found;
    bool stopped = false;

    void visit(const std::string& folder, int depth) {
        // "a/b/c/d/node_modules" under the home folder is still found; with one more folder in
        // between it is not.
        if (depth > deepest) return;
        for (const auto& name : SafePath::sortedEntries(folder)) {
            // The flag makes the calling levels stop at their next entry too. What was found so
            // far is kept, but marked incomplete.
            if (stopped || std::chrono::steady_clock::now() >= deadline) {
                stopped = true;
                found.complete = false;
                return;
            }
            // The skip names apply only directly in the home folder: "Documents" is passed over
            // there, while "work/Documents" is searched.
            if (name.starts_with('.') || (depth == 0 && skip.contains(name))) continue;
            const std::string path = folder + "/" + name;
            if (!SafePath::isDirectory(path)) continue;
            if (name == "node_modules") {
                // A hit is not entered, so packages nested inside it are not listed as projects of
                // their own.
                found.paths.push_back(path);
            } else if (!name.ends_with(".app")) {
                visit(path, depth + 1);
            }
        }
    }
};

// false when the project holds more entries than the walk may count
bool walkProject(const std::string& folder, int depth, int& counted, double& latest) {
    for (const auto& name : SafePath::entries(folder)) {
        // Left out before counting, since the installed packages alone could use up the limit.
        if (name == "node_modules") continue;
        // The counter runs across all levels of one project: 20,000 entries pass, and the next one
        // ends the walk without a result.
        if (++counted > walkLimit) return false;
        const std::string path = folder + "/" + name;
        // For a repository the time of its HEAD log is taken, which Git extends on commits and
        // checkouts. A ".git" without that log adds nothing.
        const std::string examined = name == ".git" ? path + "/logs/HEAD" : path;
        const auto s = SafePath::status(examined);
        if (!s) continue;
        latest = std::max(latest, modified(*s));
        // Hidden folders count with their own time but are not entered.
        if (S_ISDIR(s->st_mode) && depth < deepest && !name.starts_with('.')) {
            if (!walkProject(examined, depth + 1, counted, latest)) return false;
        }
    }
    return true;
}

bool hasLockfile(const std::string& project) {
    return std::any_of(lockfiles.begin(), lockfiles.end(), [&](std::string_view name) {
        return SafePath::status(project + "/" + std::string(name)).has_value();
    });
}

}  // namespace

NodeModules::Found NodeModules::find(const std::string& home, const std::set<std::string>& skip, Deadline deadline) {
    Search search{skip, deadline, {}};
    search.visit(home, 0);
    // A plain return of a member would copy the list, so it is moved out explicitly.
    return std::move(search.found);
}

std::optional<double> NodeModules::lastUsed(const std::string& modules) {
    const std::string project = parentOf(modules);
    const auto s = SafePath::status(project);
    if (!s) return std::nullopt;
    // Starting from the folder's own time gives even an empty project a date.
    double latest = modified(*s);
    int counted = 0;
    if (!walkProject(project, 0, counted, latest)) return std::nullopt;
    // npm writes this file when it installs, so a recent install counts as use although the walk
    // passes node_modules by.
    if (const auto lock = SafePath::status(modules + "/.package-lock.json")) latest = std::max(latest, modified(*lock));
    return latest;
}

bool NodeModules::inUse(const std::string& modules, const std::vector<std::string>& processPaths,
                        const std::vector<ToolProc>& tools) {
    const std::string project = parentOf(modules);
    std::vector<std::string> roots{project};
    // A process may report the resolved path while the project was found through a symbolic link,
    // so both spellings are tested.
    if (const auto real = SafePath::real(project); real && *real != project) roots.push_back(*real);
    const auto isInside = [&](const std::string& path) {
        return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) { return inside(path, root); });
    };
    if (std::any_of(processPaths.begin(), processPaths.end(), isInside)) return true;
    return std::any_of(tools.begin(), tools.end(), [&](const ToolProc& tool) {
        // A tool counts by its working folder, where known, or by an argument that is the
        // project's path or a path below it.
        return (tool.cwd && isInside(*tool.cwd)) || std::any_of(tool.args.begin(), tool.args.end(), isInside);
    });
}

NodeModules::Scan NodeModules::scan(const std::string& home, const std::set<std::string>& skip, double now,
                                    const std::vector<std::string>& processPaths, const std::vector<ToolProc>& tools,
                                    double budget) {
    // The budget in seconds goes to the search alone; folders found in time are still examined in
    // full. The cast is needed because fractional seconds do not convert implicitly to the clock's
    // whole ticks.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<Deadline::duration>(std::chrono::duration<double>(budget));
    const auto found = find(home, skip, deadline);
    Scan result{{}, found.complete};
    for (const auto& path : found.paths) {
        if (lastComponent(path) != "node_modules" || !SafePath::isDirectory(path)) continue;
        if (!SafePath::resolve(path, home) || !hasLockfile(parentOf(path))) continue;
        const auto used = lastUsed(path);
        if (!used || now - *used < idleSeconds || inUse(path, processPaths, tools)) continue;
        // The size is measured only for projects that passed every test, which spares the others a
        // walk through all their packages.
        result.projects.push_back({path, SafePath::size(path), *used});
    }
    std::stable_sort(result.projects.begin(), result.projects.end(),
                     [](const NodeProject& a, const NodeProject& b) { return a.bytes > b.bytes; });
    return result;
}

}  // namespace kettlemoor
