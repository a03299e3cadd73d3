/*
 * Tests NodeModules on throwaway homes whose file times are set by hand. find searches for folders
 * until a deadline, lastUsed dates the project around one of them, and scan returns the projects
 * that are idle, have a lock file and are not in use by a running process. Times are set after the
 * writes, because creating an entry also renews the time of the folder that holds it.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Clean/NodeModules.hpp"

namespace kettlemoor {
namespace {

using testing::FakeHome;
constexpr double day = 86400;

const std::set<std::string> standard{"Desktop", "Documents", "Downloads"};

// Cuts the home and the slash after it from each path, so /tmp/h/a/node_modules in the home /tmp/h
// becomes a/node_modules. The paths must lie inside the home.
std::vector<std::string> relative(const FakeHome& home, const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.substr(home.path().size() + 1));
    return out;
}

TEST(NodeModules, FindsFoldersDownToDepthFourOutsideHiddenStandardAndBundleFolders) {
    FakeHome home;
    // The folder c is at depth four, so its node_modules is found, and the one below d is too
    // deep. Under b the outer node_modules is reported and the one nested inside it is not.
    for (const char* path : {"code/a/b/c/node_modules/x", "code/a/b/c/d/node_modules/x", "Documents/p/node_modules/x",
                             ".hidden/p/node_modules/x", "Tool.app/p/node_modules/x", "b/node_modules/inner/node_modules/x",
                             "a/node_modules/x"}) {
        home.write(path, "x");
    }
    // If links were followed, the project below code would turn up a second time under linked.
    home.link(home.path() + "/code", "linked");
    const auto found = NodeModules::find(home.path(), standard, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_TRUE(found.complete);
    EXPECT_EQ(relative(home, found.paths), (std::vector<std::string>{"a/node_modules", "b/node_modules", "code/a/b/c/node_modules"}));

    // The deadline has passed before the search begins. The result then says that it is
    // incomplete, so an empty list is not mistaken for a home without such folders.
    const auto late = NodeModules::find(home.path(), standard, std::chrono::steady_clock::now());
    EXPECT_FALSE(late.complete);
    EXPECT_TRUE(late.paths.empty());
}

TEST(NodeModules, ALastUseIsTheLatestChangeOutsideNodeModules) {
    FakeHome home;
    const double now = testing::wallNow();
    home.write("p/package.json", "{}");
    home.write("p/node_modules/x/index.js", "x");
    home.write("p/.git/logs/HEAD", "x");
    // Sets the times of the same project anew and asks for its last use. A lockInModules of 0
    // means no lock file. The file stays once it is written, so the call that passes a time for it
    // has to be the last.
    const auto date = [&](double gitHead, double lockInModules) {
        home.touch("p/node_modules/x/index.js", now);  // never counts
        home.touch("p/package.json", now - 90 * day);
        home.touch("p/.git/logs/HEAD", gitHead);
        // The folders were created a moment ago, so their own times are set back too and cannot
        // pass for recent use.
        home.touch("p/.git", now - 90 * day);
        home.touch("p", now - 90 * day);
        if (lockInModules) {
            home.write("p/node_modules/.package-lock.json", "{}");
            home.touch("p/node_modules/.package-lock.json", lockInModules);
        }
        return NodeModules::lastUsed(home.path() + "/p/node_modules");
    };
    EXPECT_EQ(date(now - 90 * day, 0), now - 90 * day);
    EXPECT_EQ(date(now - 1 * day, 0), now - 1 * day) << "a commit yesterday";
    EXPECT_EQ(date(now - 90 * day, now - 2 * day), now - 2 * day) << "an install two days ago";
    EXPECT_EQ(NodeModules::lastUsed(home.path() + "/missing/node_modules"), std::nullopt);
}

TEST(NodeModules, OffersOnlyIdleLockedProjectsNobodyWorksIn) {
    FakeHome home;
    const double now = testing::wallNow();
    const auto project = [&](const std::string& name, double age, bool lock, std::size_t size) {
        if (lock) home.write(name + "/yarn.lock", "x");
        home.write(name + "/node_modules/x", std::string(size, 'x'));
        if (lock) home.touch(name + "/yarn.lock", now - age);
        // Comes last, because writing the lock file and node_modules renewed the time of this
        // folder.
        home.touch(name, now - age);
    };
    // 31 and 29 days lie on either side of the idle limit; the projects of 60 days are well past
    // it and are ruled out for other reasons.
    project("small", 31 * day, true, 10);
    project("big", 31 * day, true, 200000);
    project("recent", 29 * day, true, 10);
    project("nolock", 60 * day, false, 10);
    project("busy", 60 * day, true, 10);
    project("terminal", 60 * day, true, 10);
    project("script", 60 * day, true, 10);
    // Three ways of being in use: a program that runs from inside busy, a shell whose working
    // folder is below terminal, and a node process whose argument names a file in script while its
    // working folder is elsewhere.
    const std::vector<std::string> processPaths{home.path() + "/busy/bin/server"};
    ToolProc shell{.name = "bash", .path = "/usr/bin/bash", .args = {}, .age = 5, .cwd = home.path() + "/terminal/src"};
    ToolProc node{.name = "node", .path = "/usr/bin/node", .args = {"node", home.path() + "/script/run.js"}, .age = 5, .cwd = "/"};

    const auto scan = NodeModules::scan(home.path(), standard, now, processPaths, {shell, node}, 10);
    EXPECT_TRUE(scan.complete);
    ASSERT_EQ(scan.projects.size(), 2u);
    // big, with its 200000 bytes, comes before small, with 10.
    EXPECT_EQ(scan.projects[0].modules, home.path() + "/big/node_modules");
    EXPECT_EQ(scan.projects[1].modules, home.path() + "/small/node_modules");
    EXPECT_GT(scan.projects[0].bytes, scan.projects[1].bytes);
    EXPECT_EQ(scan.projects[1].lastUsed, now - 31 * day);
}

}  // namespace
}  // namespace kettlemoor
