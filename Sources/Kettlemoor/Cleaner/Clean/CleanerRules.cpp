/*
 * Decides which apps may be offered for quitting and which chosen file groups may still be
 * deleted. `candidates` filters and marks a list of apps, while `recheck` takes groups picked
 * earlier and drops or narrows them by the process facts passed in and a fresh look at the disk.
 * App caches are judged by the two name and path tests here, projects by NodeModules and package
 * caches by DevCacheRules. Nothing is deleted here: the results are copies, and the caller acts on
 * them.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"

#include <algorithm>
#include <cctype>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Cleaner/Clean/DevCacheRules.hpp"
#include "Kettlemoor/Cleaner/Clean/NodeModules.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {
namespace {

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII names can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

const std::set<std::string>& CleanerRules::defaultProtected() {
    static const std::set<std::string> ids{
        "org.gnome.Nautilus", "org.kde.dolphin",        "org.gnome.Terminal",  "org.gnome.Console",
        "org.kde.konsole",    "com.mitchellh.ghostty",  "dev.warp.Warp",       "code",
        "com.visualstudio.code", "cursor",              "spotify",             "com.spotify.Client",
        "org.gnome.Music",    "Zoom",                   "us.zoom.Zoom",        "slack",
        "com.slack.Slack",    "org.mozilla.Thunderbird", "thunderbird",        "org.gnome.Evolution",
    };
    return ids;
}

const std::set<std::string>& CleanerRules::neverOffered() { return AppNames::systemTools(); }

std::vector<CleanerCandidate> CleanerRules::candidates(const std::vector<CleanerApp>& apps,
                                                       const std::set<std::string>& protectedIDs,
                                                       const std::optional<std::string>& frontmost,
                                                       const std::optional<std::string>& own) {
    std::vector<CleanerCandidate> result;
    for (const auto& app : apps) {
        // An empty optional equals no ID, so an unknown frontmost app or own ID excludes nothing.
        if (app.bundleID == own || app.bundleID == frontmost || neverOffered().contains(AppNames::tableId(app.bundleID))) {
            continue;
        }
        CleanerCandidate candidate{app};
        // Protection is tested first, so a protected app never reaches the idle rule, however long
        // it has been unused.
        if (protectedIDs.contains(app.bundleID)) {
            candidate.isProtected = true;
        } else if (!app.inUse) {
            // Idle time is in seconds and CPU a fraction of one core. An app idle for 700 is
            // recommended at 0.35 but not at 0.1; from 1800 on the load no longer matters.
            candidate.recommended = app.idle >= 1800 || (app.cpu >= 0.3 && app.idle >= 600);
        }
        result.push_back(std::move(candidate));
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const CleanerCandidate& a, const CleanerCandidate& b) { return a.app.memory > b.app.memory; });
    return result;
}

bool CleanerRules::isAppCacheName(const std::string& name, const std::vector<std::string>& runningIDs) {
    const std::string folder = lower(name);
    // Requiring a dot leaves out plain names such as "fontconfig", which cannot be matched to an
    // application ID. The name is already in lower case here, so the "com.apple." test holds for
    // any spelling.
    if (folder.find('.') == std::string::npos || folder.starts_with('.') || folder.starts_with("com.apple.")) return false;
    return std::none_of(runningIDs.begin(), runningIDs.end(), [&](const std::string& id) {
        const std::string running = lower(id);
        // The prefix test runs both ways: a running "org.example.App" holds back
        // "org.example.app.helper", and a running helper holds back "org.example.app". No dot is
        // needed after the prefix, so "org.example.apple" is held back too. Empty IDs must be
        // passed over, since every name starts with the empty text and one of them would hold back
        // all caches.
        return !running.empty() && (folder.starts_with(running) || running.starts_with(folder));
    });
}

bool CleanerRules::holdsProcess(const std::string& folder, const std::vector<std::string>& processPaths) {
    // The closing slash keeps a program in "/opt/foobar" from counting as inside "/opt/foo".
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return std::any_of(processPaths.begin(), processPaths.end(),
                       [&](const std::string& path) { return path.starts_with(prefix); });
}

std::vector<CleanTarget> CleanerRules::recheck(const std::vector<CleanTarget>& chosen,
                                               const std::vector<std::string>& runningIDs,
                                               const std::vector<std::string>& processPaths,
                                               const std::vector<ToolProc>& tools, double now) {
    using Kind = CleanTarget::Kind;
    std::vector<CleanTarget> kept;
    for (const auto& target : chosen) {
        switch (target.kind) {
            case Kind::logs:
            case Kind::trash: kept.push_back(target); break;
            case Kind::caches: {
                CleanTarget narrowed = target;
                // True means the path is removed from the group. The folder is compared by its
                // real path, so a program is also found when the cache is reached through a
                // symbolic link; a path that cannot be resolved is compared as written.
                std::erase_if(narrowed.paths, [&](const std::string& path) {
                    return !isAppCacheName(lastComponent(path), runningIDs) ||
                           holdsProcess(SafePath::real(path).value_or(path), processPaths);
                });
                if (!narrowed.paths.empty()) kept.push_back(std::move(narrowed));
                break;
            }
            case Kind::nodeModules: {
                CleanTarget narrowed = target;
                std::erase_if(narrowed.projects, [&](const NodeProject& project) {
                    // Name, type and place are tested before the age, so the longer walk in
                    // `lastUsed` runs only for real node_modules folders inside the group's root.
                    if (lastComponent(project.modules) != "node_modules" || !SafePath::isDirectory(project.modules) ||
                        !SafePath::resolve(project.modules, target.root))
                        return true;
                    const auto used = NodeModules::lastUsed(project.modules);
                    // An unknown last use counts as recent: a project that cannot be read, or is
                    // too large to walk, is kept from deletion.
                    return !used || now - *used < NodeModules::idleSeconds ||
                           NodeModules::inUse(project.modules, processPaths, tools);
                });
                if (narrowed.projects.empty()) break;
                // `paths` is rebuilt from the projects that are left; otherwise a project just
                // dropped would still be listed for deletion there.
                narrowed.paths.clear();
                for (const auto& project : narrowed.projects) narrowed.paths.push_back(project.modules);
                kept.push_back(std::move(narrowed));
                break;
            }
            case Kind::npmCache:
            case Kind::brewCache:
            case Kind::pipCache:
            case Kind::yarnCache:
                // Only the presence of a reason counts here; its text is not passed on.
                if (!DevCacheRules::blocker(target.kind, tools)) kept.push_back(target);
                break;
        }
    }
    return kept;
}

}  // namespace kettlemoor
