/*
 * Checks the rules that decide which apps, caches and file groups may be offered, and the texts
 * that describe them. Most tests are tables whose neighbouring rows sit on both sides of a limit,
 * so a changed threshold shows up as a named case. The recheck test alone builds a home folder,
 * since that rule compares earlier choices with the disk and with what runs now.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerText.hpp"
#include "Kettlemoor/Cleaner/Clean/DevCacheRules.hpp"

namespace kettlemoor {
namespace {

// The id goes into bundleID, and a test gives just the values its rule looks at.
CleanerApp app(std::string id, double idle, double cpu = 0, bool inUse = false, std::uint64_t memory = 0) {
    CleanerApp a;
    a.bundleID = std::move(id);
    a.idle = idle;
    a.cpu = cpu;
    a.inUse = inUse;
    a.memory = memory;
    return a;
}

TEST(CleanerRules, RecommendsAppsIdleLongEnoughUnlessProtectedOrInUse) {
    struct Case {
        CleanerApp app;
        bool isProtected, recommended;
    };
    // Two ways lead to a recommendation: 1800 seconds idle, or 600 seconds idle with a CPU share
    // of at least 0.3. "Almost" misses both by a hair with 1799 and 0.29, and "Soon" shows that
    // high CPU does not make up for 599 seconds. Being in use or protected overrules any idle
    // time.
    const Case cases[] = {
        {app("org.a.Idle", 1800), false, true},      {app("org.a.Almost", 1799, 0.29), false, false},
        {app("org.a.Busy", 600, 0.3), false, true},  {app("org.a.Soon", 599, 2.0), false, false},
        {app("org.a.Media", 7200, 0, true), false, false}, {app("org.a.Kept", 7200), true, false},
    };
    for (const auto& c : cases) {
        const auto result = CleanerRules::candidates({c.app}, {"org.a.Kept"}, std::nullopt, std::nullopt);
        ASSERT_EQ(result.size(), 1u) << c.app.bundleID;
        EXPECT_EQ(result[0].isProtected, c.isProtected) << c.app.bundleID;
        EXPECT_EQ(result[0].recommended, c.recommended) << c.app.bundleID;
    }
}

TEST(CleanerRules, LeavesOutThisProgramTheFrontmostAppAndTheFileManagerAndSortsByMemory) {
    // The first three are idle far beyond the limit, so it is their identity that removes them.
    // The rest are ordered by memory, largest first: 9, then the two with 5, which keep their
    // given order.
    const auto result = CleanerRules::candidates(
        {app("kettlemoor", 9999), app("org.a.Front", 9999), app("org.gnome.Nautilus", 9999), app("org.a.One", 0, 0, false, 5),
         app("org.a.Two", 0, 0, false, 9), app("org.a.Three", 0, 0, false, 5)},
        {}, "org.a.Front", "kettlemoor");
    std::vector<std::string> ids;
    for (const auto& c : result) ids.push_back(c.app.bundleID);
    EXPECT_EQ(ids, (std::vector<std::string>{"org.a.Two", "org.a.One", "org.a.Three"}));
}

TEST(CleanerRules, NeverOffersThisDesktopsSystemTools) {
    // Desktop entry ids as the running applications' groups name them.
    for (const char* id : {"org.gnome.Settings", "gnome-control-center", "org.kde.systemsettings", "org.gnome.Software",
                           "org.kde.discover", "synaptic", "org.gnome.seahorse.Application", "org.gnome.Shell",
                           "xfce4-panel", "nemo-desktop", "pcmanfm", "org.kde.dolphin", "org.gnome.SystemMonitor"}) {
        EXPECT_TRUE(CleanerRules::candidates({app(id, 7200)}, {}, std::nullopt, std::nullopt).empty()) << id;
    }
    // An ordinary app with the same org.gnome prefix is still offered, so the prefix alone
    // excludes nothing.
    EXPECT_EQ(CleanerRules::candidates({app("org.gnome.TextEditor", 7200)}, {}, std::nullopt, std::nullopt).size(), 1u);
}

TEST(CleanerRules, AnAppCacheIsADottedNameOfNoRunningApp) {
    // The empty id must match nothing, as it would otherwise be a prefix of every folder name.
    const std::vector<std::string> running{"org.mozilla.firefox", "", "kettlemoor"};
    struct Case {
        const char* name;
        bool cache;
    };
    // Names are compared without case and in both directions: org.mozilla.firefox.helper extends a
    // running id, and org.mozilla is the beginning of one, so both are refused. A name without a
    // dot, with a leading dot or starting with com.apple is refused whatever runs.
    const Case cases[] = {
        {"org.example.Viewer", true}, {"fontconfig", false},         {".org.example", false},
        {"com.apple.x", false},       {"org.Mozilla.Firefox", false}, {"org.mozilla.firefox.helper", false},
        {"org.mozilla", false},       {"kettlemoor.cache", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanerRules::isAppCacheName(c.name, running), c.cache) << c.name;
    // The same name is accepted once nothing runs, so it was the running app that ruled it out
    // above.
    EXPECT_TRUE(CleanerRules::isAppCacheName("org.mozilla", {}));
    EXPECT_TRUE(CleanerRules::holdsProcess("/c/org.a", {"/usr/bin/x", "/c/org.a/bin/run"}));
    // The folder must be followed by a slash: /c/org.ab/run merely shares its first letters, and
    // the folder's own path is not a process inside it.
    EXPECT_FALSE(CleanerRules::holdsProcess("/c/org.a", {"/c/org.ab/run", "/c/org.a"}));
}

TEST(CleanerRules, TheRecheckNarrowsOrDropsGroupsByTheMachineAsItIsNow) {
    using Kind = CleanTarget::Kind;
    testing::FakeHome home;
    const std::string h = home.path();
    const double now = testing::wallNow();
    const auto group = [](Kind kind, std::string root, std::vector<std::string> paths) {
        CleanTarget t;
        t.kind = kind;
        t.root = std::move(root);
        t.paths = std::move(paths);
        return t;
    };
    for (const char* name : {"org.gone.App", "org.running.App", "org.holds.App"}) home.makeFolder(std::string(".cache/") + name);
    // Makes a project on disk and returns the record a scan would have kept. The lock file and the
    // folder get the same age, and the folder is touched last because the writes before it renewed
    // its time.
    const auto project = [&](const std::string& name, double age) {
        home.write(name + "/yarn.lock", "x");
        home.write(name + "/node_modules/x/index.js", "x");
        home.touch(name + "/yarn.lock", now - age);
        home.touch(name, now - age);
        return NodeProject{h + "/" + name + "/node_modules", 1, now - age};
    };
    CleanTarget nodes = group(Kind::nodeModules, h, {});
    // "recent" is one day old against 40 for the others, so it stands for a project used again
    // since it was chosen.
    nodes.projects = {project("idle", 40 * 86400), project("recent", 86400), project("swapped", 40 * 86400)};
    // The recorded folder is replaced by a link to another project's modules. The path still leads
    // to a folder, but it is no longer the one that was chosen.
    home.remove("swapped/node_modules");
    home.link(h + "/idle/node_modules", "swapped/node_modules");
    for (const auto& p : nodes.projects) nodes.paths.push_back(p.modules);

    // One group for each outcome: logs and trash pass unchanged, caches and node_modules are
    // narrowed, npm is dropped and pip stays.
    const std::vector<CleanTarget> chosen{
        group(Kind::logs, h + "/.local/state", {h + "/.local/state/a.log"}),
        group(Kind::caches, h + "/.cache", {h + "/.cache/org.gone.App", h + "/.cache/org.running.App", h + "/.cache/org.holds.App"}),
        nodes,
        group(Kind::npmCache, h + "/.npm", {h + "/.npm/_cacache"}),
        group(Kind::pipCache, h + "/.cache/pip", {h + "/.cache/pip/http"}),
        group(Kind::trash, h + "/.local/share/Trash", {}),
    };
    // Upper case here against org.running.App on disk, so the recheck ignores case as well.
    const std::vector<std::string> running{"ORG.RUNNING.APP"};
    const std::vector<std::string> paths{h + "/.cache/org.holds.App/bin/helper"};
    // The process path is node, and it is the name and arguments that mark it as npm. It blocks
    // the npm cache and leaves pip alone.
    const std::vector<ToolProc> tools{{.name = "npm", .path = "/usr/bin/node", .args = {"npm", "install"}, .age = 5, .cwd = "/"}};
    const auto kept = CleanerRules::recheck(chosen, running, paths, tools, now);

    ASSERT_EQ(kept.size(), 5u) << "the npm cache is left out while npm runs";
    EXPECT_EQ(kept[0], chosen[0]);
    // The second cache falls to the running id and the third to the helper process inside it.
    EXPECT_EQ(kept[1].paths, std::vector<std::string>{h + "/.cache/org.gone.App"});
    // Projects and paths are narrowed together, so both must name the same single folder.
    EXPECT_EQ(kept[2].paths, std::vector<std::string>{h + "/idle/node_modules"});
    ASSERT_EQ(kept[2].projects.size(), 1u);
    EXPECT_EQ(kept[2].projects[0].modules, h + "/idle/node_modules");
    EXPECT_EQ(kept[3].kind, Kind::pipCache);
    // The trash group is kept although it has no paths, unlike a cache group that has lost all of
    // its own.
    EXPECT_EQ(kept[4], chosen.back());

    const auto allRunning = CleanerRules::recheck({chosen[1]}, {"org.gone.App", "org.running.App", "org.holds.App"}, {}, {}, now);
    EXPECT_TRUE(allRunning.empty()) << "no cache left, no group";
}

TEST(DevCacheRules, ACacheIsBlockedWhileAToolThatUsesItRuns) {
    using Kind = CleanTarget::Kind;
    // The default age of 10 seconds lies well below the limit at which a long-running npx stops
    // counting.
    const auto tool = [](std::string name, std::string path, std::vector<std::string> args, double age = 10) {
        return ToolProc{.name = std::move(name), .path = std::move(path), .args = std::move(args), .age = age, .cwd = std::nullopt};
    };
    struct Case {
        const char* what;
        ToolProc tool;
        Kind kind;
        std::optional<std::string> reason;
    };
    // An npx or npm exec blocks up to 299 seconds and no longer at 300, while an npm install still
    // blocks at 900. Yarn blocks both its own cache and npm's, but npm does not block yarn's. The
    // reason names the process, so npm run through node is reported as node, and a process without
    // a name is recognised by its path and gets a general word.
    const Case cases[] = {
        {"npm through node", tool("node", "/usr/bin/node", {"node", "/usr/local/bin/npm", "install"}), Kind::npmCache,
         "node 실행 중이라 이번엔 건너뛰어요"},
        {"a young npx", tool("npx", "/usr/bin/npx", {}, 299), Kind::npmCache, "npx 실행 중이라 이번엔 건너뛰어요"},
        {"an old npx", tool("npx", "/usr/bin/npx", {}, 300), Kind::npmCache, std::nullopt},
        {"an old npm exec", tool("npm exec vite", "/usr/bin/node", {"npm exec vite"}, 900), Kind::npmCache, std::nullopt},
        {"an old npm install", tool("npm install", "/usr/bin/node", {"npm install"}, 900), Kind::npmCache,
         "npm 실행 중이라 이번엔 건너뛰어요"},
        {"python -m pip", tool("python3", "/usr/bin/python3", {"python3", "-u", "-m", "pip", "install"}), Kind::pipCache,
         "python3 실행 중이라 이번엔 건너뛰어요"},
        {"pip3.11", tool("pip3.11", "/usr/bin/pip3.11", {}), Kind::pipCache, "pip3.11 실행 중이라 이번엔 건너뛰어요"},
        {"Homebrew's ruby", tool("ruby", "/home/linuxbrew/.linuxbrew/Homebrew/Library/Homebrew/vendor/ruby", {}),
         Kind::brewCache, "ruby 실행 중이라 이번엔 건너뛰어요"},
        {"yarn for npm too", tool("yarn", "/usr/bin/yarn", {}), Kind::npmCache, "yarn 실행 중이라 이번엔 건너뛰어요"},
        {"yarn", tool("yarn", "/usr/bin/yarn", {}), Kind::yarnCache, "yarn 실행 중이라 이번엔 건너뛰어요"},
        {"npm not for yarn", tool("npm", "/usr/bin/npm", {}), Kind::yarnCache, std::nullopt},
        {"no name", tool("", "/opt/x/npm", {}), Kind::npmCache, "설치 도구 실행 중이라 이번엔 건너뛰어요"},
        {"logs never", tool("npm", "/usr/bin/npm", {}), Kind::logs, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DevCacheRules::blocker(c.kind, {c.tool}), c.reason) << c.what;
}

TEST(CleanerText, SizesAndIdleTexts) {
    struct Size {
        std::uint64_t bytes;
        const char* text;
    };
    // Units are decimal, and the unit is chosen before rounding: 999,600,000 bytes is below a
    // billion, so it stays in MB and reads 1000 MB.
    for (const auto& c : {Size{0, "0 MB"}, Size{999'000'000, "999 MB"}, Size{999'600'000, "1000 MB"},
                          Size{1'000'000'000, "1.0 GB"}, Size{1'500'000'000, "1.5 GB"}}) {
        EXPECT_EQ(CleanerText::size(c.bytes), c.text) << c.bytes;
    }
    struct Idle {
        double seconds;
        bool atLeast;
        const char* text;
    };
    // When the idle time is a lower bound, under a minute means still watching, while a measured
    // 59 seconds means just used. 3900 seconds is one hour and 300 seconds, hence 1 hour 5
    // minutes.
    for (const auto& c : {Idle{59, true, "아직 지켜보는 중"}, Idle{59, false, "방금 씀"}, Idle{60, true, "1분 넘게 안 씀"},
                          Idle{3900, false, "1시간 5분째 안 씀"}}) {
        CleanerApp a = app("x", c.seconds);
        a.idleAtLeast = c.atLeast;
        EXPECT_EQ(CleanerText::idle(a), c.text) << c.seconds;
    }
    // The line shows 512 << 20 bytes as 512 MB, so app memory is counted in binary units, where
    // the decimal size() would give 537 MB. A CPU share of 0.004 is 0.4 percent and rounds to 0%.
    CleanerApp busy = app("x", 0, 0.004, true, 512ULL << 20);
    busy.idleAtLeast = true;
    EXPECT_EQ(CleanerText::appLine(busy), "512 MB · CPU 0% · 아직 지켜보는 중 · 재생·작업 중");
    // One second short of three days counts as two, as days are rounded down.
    EXPECT_EQ(CleanerText::lastUsed(0, 86400 * 3 - 1), "2일 전에 마지막으로 씀");
}

}  // namespace
}  // namespace kettlemoor
