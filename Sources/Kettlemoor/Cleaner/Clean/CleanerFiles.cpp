/*
 * Walks the log, cache, developer cache, project and trash folders and turns what may be offered
 * into CleanTarget groups. Each finder starts from group, adds paths and sizes to it, and returns
 * an empty list when nothing qualifies, so scan can append the results without checking them. Age
 * and activity rules keep recent logs and caches in use out of the list, while developer caches in
 * use stay listed with a reason. Sizes come from SafePath throughout, apart from the project
 * sizes, which NodeModules supplies.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerFiles.hpp"

#include <unistd.h>

#include <cerrno>
#include <set>

#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Cleaner/Clean/DevCacheRules.hpp"
#include "Kettlemoor/Cleaner/Clean/NodeModules.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {
namespace {

using Kind = CleanTarget::Kind;

// The default of 0 matters: finders that add sizes up dereference bytes, which needs a value
// there. Pass nullopt only where the size is set later as a whole or stays unknown.
CleanTarget group(Kind kind, std::string root, std::optional<std::uint64_t> bytes = 0) {
    CleanTarget target;
    target.kind = kind;
    target.root = std::move(root);
    target.bytes = bytes;
    return target;
}

// In seconds: 7 days of 86,400 for a log, one hour for a cache folder.
constexpr double logAge = 604'800;
constexpr double cacheQuiet = 3'600;

double modified(const struct stat& s) {
    return static_cast<double>(s.st_mtim.tv_sec) + static_cast<double>(s.st_mtim.tv_nsec) / 1e9;
}

// "x.log.1" matches through the inner ".log.", while "x.login" and "catalog" do not match. The
// test is case-sensitive.
bool isLogName(std::string_view name) {
    return name.ends_with(".log") || name.find(".log.") != std::string_view::npos;
}

// Without a slash, npos + 1 wraps to 0 and the whole string is returned.
std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void append(std::vector<CleanTarget>& all, std::vector<CleanTarget> more) {
    for (auto& target : more) all.push_back(std::move(target));
}

}  // namespace

std::vector<CleanTarget> CleanerFiles::oldLogs(const CleanerPlaces& places, double now) {
    auto logs = group(Kind::logs, places.state);
    logs.recommended = true;
    SafePath::walk(places.state, [&](const std::string& path, const struct stat& s) {
        if (path == places.state || S_ISDIR(s.st_mode) || !isLogName(lastComponent(path))) return;
        // A file aged exactly 7 days is offered. One dated in the future gives a negative age and
        // is passed over.
        if (now - modified(s) < logAge) return;
        logs.paths.push_back(path);
        *logs.bytes += SafePath::allocated(s);
    });
    if (logs.paths.empty()) return {};
    return {logs};
}

std::vector<CleanTarget> CleanerFiles::appCaches(const CleanerPlaces& places, const Facts& facts) {
    auto caches = group(Kind::caches, places.cache);
    caches.recommended = true;
    for (const auto& name : SafePath::sortedEntries(places.cache)) {
        const std::string path = places.cache + "/" + name;
        if (!SafePath::isDirectory(path) || !CleanerRules::isAppCacheName(name, facts.runningIDs)) continue;
        // Compares the resolved path where there is one, so a cache reached through a symlink is
        // still matched against the processes' executables.
        if (CleanerRules::holdsProcess(SafePath::real(path).value_or(path), facts.processPaths)) continue;
        std::uint64_t size = 0;
        double newest = 0;
        // One walk gives both the size and the latest change anywhere in the folder, since the
        // folder is offered whole or not at all.
        SafePath::walk(path, [&](const std::string&, const struct stat& s) {
            size += SafePath::allocated(s);
            newest = std::max(newest, modified(s));
        });
        // A single entry changed 10 minutes ago (600 < 3,600) keeps the entire folder out.
        if (facts.now - newest < cacheQuiet) continue;
        caches.paths.push_back(path);
        *caches.bytes += size;
    }
    if (caches.paths.empty()) return {};
    return {caches};
}

std::vector<CleanTarget> CleanerFiles::devCaches(const CleanerPlaces& places, const std::vector<ToolProc>& tools) {
    std::vector<CleanTarget> targets;
    // The kind must be set before this runs, as the blocker is looked up by it. A blocked cache is
    // still listed, but not recommended.
    const auto add = [&](CleanTarget target) {
        target.blocked = DevCacheRules::blocker(target.kind, tools);
        target.recommended = !target.blocked;
        targets.push_back(std::move(target));
    };
    const std::string npm = places.home + "/.npm";
    // Only _cacache is offered; whatever else lies in .npm is not among the paths.
    if (SafePath::status(npm + "/_cacache")) {
        auto target = group(Kind::npmCache, npm, SafePath::size(npm + "/_cacache"));
        target.paths = {npm + "/_cacache"};
        add(std::move(target));
    }
    // Each keeps its cache under $XDG_CACHE_HOME on this system.
    const std::pair<Kind, const char*> folders[] = {{Kind::brewCache, "Homebrew"}, {Kind::pipCache, "pip"}, {Kind::yarnCache, "yarn"}};
    for (const auto& [kind, name] : folders) {
        const std::string folder = places.cache + "/" + name;
        auto target = group(kind, folder);
        // Lists the children instead of the folder itself, so the folder is not one of the paths
        // to delete.
        for (const auto& child : SafePath::sortedEntries(folder)) {
            target.paths.push_back(folder + "/" + child);
            *target.bytes += SafePath::size(target.paths.back());
        }
        if (!target.paths.empty()) add(std::move(target));
    }
    return targets;
}

std::vector<CleanTarget> CleanerFiles::trash(const CleanerPlaces& places) {
    // The Trash of the home's volume: files/ holds what was trashed, info/ where it came from.
    const std::string folder = places.trash();
    if (!SafePath::status(folder)) return {};
    auto trash = group(Kind::trash, folder, std::nullopt);
    const std::string files = folder + "/files";
    // Listing needs read permission and reaching the entries needs execute permission. errno has
    // to be read before another call can change it: a missing files/ means nothing to offer, any
    // other failure leaves the size unknown.
    if (::access(files.c_str(), R_OK | X_OK) != 0) {
        if (errno == ENOENT) return {};
        return {trash};  // there is something, of a size nobody here may read
    }
    // Emptiness is judged by files/ alone, but the size covers the whole Trash folder, info/
    // included.
    if (SafePath::entries(files).empty()) return {};
    trash.bytes = SafePath::size(folder);
    return {trash};
}

std::vector<CleanTarget> CleanerFiles::scan(const CleanerPlaces& places, const Facts& facts) {
    std::vector<CleanTarget> all;
    append(all, oldLogs(places, facts.now));
    append(all, appCaches(places, facts));
    append(all, devCaches(places, facts.tools));
    const std::set<std::string> skip(places.userFolders.begin(), places.userFolders.end());
    const auto nodes = NodeModules::scan(places.home, skip, facts.now, facts.processPaths, facts.tools, facts.nodeBudget);
    if (!nodes.projects.empty()) {
        auto target = group(Kind::nodeModules, places.home);
        target.partial = !nodes.complete;
        // paths and projects keep the same order, and the target's size is the sum over its
        // projects. Projects stay attached so that a caller can narrow the target to some of them.
        for (const auto& project : nodes.projects) {
            target.paths.push_back(project.modules);
            *target.bytes += project.bytes;
        }
        target.projects = nodes.projects;
        all.push_back(std::move(target));
    }
    append(all, trash(places));
    return all;
}

}  // namespace kettlemoor
