/*
 * Checks which groups CleanerFiles offers for cleaning by building a made-up home folder, giving
 * its entries chosen ages and comparing the returned paths. The present time, the running programs
 * and the tool processes are passed in as arguments, so a test decides what counts as old or busy.
 * Ages are set after the content is written, because writing a file renews its time and that of
 * the folder around it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "Kettlemoor/Cleaner/Clean/CleanerFiles.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"

namespace kettlemoor {
namespace {

using testing::FakeHome;
using Kind = CleanTarget::Kind;
constexpr double day = 86400;

// Cuts the home path and the slash after it from each path, then sorts, so expectations stay
// relative and do not depend on the order in which a folder was read. Every path must lie below
// the home, since a shorter one makes substr throw.
std::vector<std::string> names(const FakeHome& home, std::vector<std::string> paths) {
    for (auto& p : paths) p = p.substr(home.path().size() + 1);
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(CleanerFiles, OldLogsAreLogFilesUnchangedForSevenDays) {
    FakeHome home;
    const double now = testing::wallNow();
    struct Case {
        const char* path;
        double age;
    };
    // The limit counts as old: exactly 7 days is listed, one second less is not. Numbered and
    // compressed logs count too, while "catalog" shows that ending in "log" without the dot is not
    // enough.
    const Case files[] = {
        {".local/state/a/x.log", 7 * day},  {".local/state/a/x.log.1", 30 * day}, {".local/state/b/y.log.gz", 9 * day},
        {".local/state/a/new.log", 7 * day - 1}, {".local/state/a/history", 30 * day}, {".local/state/a/catalog", 30 * day},
    };
    for (const auto& f : files) {
        home.write(f.path, "x");
        home.touch(f.path, now - f.age);
    }
    home.makeFolder(".local/state/old.log");  // a folder is never listed itself
    home.touch(".local/state/old.log", now - 30 * day);
    const auto logs = CleanerFiles::oldLogs(home.places(), now);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(names(home, logs[0].paths),
              (std::vector<std::string>{".local/state/a/x.log", ".local/state/a/x.log.1", ".local/state/b/y.log.gz"}));
    EXPECT_TRUE(logs[0].recommended);
    // Seen from 30 days earlier, the oldest files have age zero and the others lie in the future.
    // Nothing qualifies, and no group is returned rather than one without paths.
    EXPECT_TRUE(CleanerFiles::oldLogs(home.places(), now - 30 * day).empty());
}

TEST(CleanerFiles, AppCachesAreQuietFoldersOfApplicationsThatDoNotRun) {
    FakeHome home;
    const double now = testing::wallNow();
    // The folders start out alike at two hours old, so each later line spoils one of them in a
    // single way. "plain" is left out for its name, which has no dot.
    for (const char* name : {"org.a.Quiet", "org.a.Busy", "org.a.Running", "org.a.Holder", "plain"}) {
        home.write(std::string(".cache/") + name + "/f", "x");
        home.touch(std::string(".cache/") + name + "/f", now - 2 * 3600);
        // The folder is touched after its file, because creating the file had renewed the folder's
        // own time.
        home.touch(std::string(".cache/") + name, now - 2 * 3600);
    }
    // Changing a file's time leaves its folder's time alone, so Busy can be told from Quiet only
    // by looking inside.
    home.touch(".cache/org.a.Busy/f", now - 60);
    home.link(home.path() + "/.cache/org.a.Quiet", ".cache/org.a.Link");
    CleanerFiles::Facts facts;
    facts.now = now;
    // The id is lower case while the folder is org.a.Running, so the match must ignore case.
    facts.runningIDs = {"org.a.running"};
    facts.processPaths = {home.path() + "/.cache/org.a.Holder/bin/helper"};
    const auto caches = CleanerFiles::appCaches(home.places(), facts);
    ASSERT_EQ(caches.size(), 1u);
    EXPECT_EQ(names(home, caches[0].paths), (std::vector<std::string>{".cache/org.a.Quiet"}));
    EXPECT_GT(caches[0].bytes.value_or(0), 0u);
}

TEST(CleanerFiles, PackageCachesNeedSomethingInThem) {
    FakeHome home;
    // An empty cache folder yields no group, which leaves Homebrew and yarn as the two expected
    // targets.
    home.makeFolder(".npm");
    home.makeFolder(".cache/pip");
    home.write(".cache/yarn/v6/pkg", "x");
    home.write(".cache/Homebrew/downloads/a", "x");
    home.write(".cache/Homebrew/b.tar.gz", "x");
    const ToolProc yarn{.name = "yarn", .path = "/usr/bin/yarn", .args = {}, .age = 1, .cwd = std::nullopt};
    const auto targets = CleanerFiles::devCaches(home.places(), {yarn});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].kind, Kind::brewCache);
    // The paths are the direct entries of the cache folder: "downloads" stands for the file inside
    // it, and the cache folder itself is not listed.
    EXPECT_EQ(names(home, targets[0].paths), (std::vector<std::string>{".cache/Homebrew/b.tar.gz", ".cache/Homebrew/downloads"}));
    EXPECT_TRUE(targets[0].recommended);
    EXPECT_EQ(targets[1].kind, Kind::yarnCache);
    // A cache in use stays in the list with its reason, but loses its recommendation.
    EXPECT_EQ(targets[1].blocked, "yarn 실행 중이라 이번엔 건너뛰어요");
    EXPECT_FALSE(targets[1].recommended);
}

TEST(CleanerFiles, TheTrashIsOfferedWhenItHoldsSomethingAndSizedWhenReadable) {
    FakeHome home;
    EXPECT_TRUE(CleanerFiles::trash(home.places()).empty()) << "no Trash";
    home.makeFolder(".local/share/Trash/files");
    home.makeFolder(".local/share/Trash/info");
    EXPECT_TRUE(CleanerFiles::trash(home.places()).empty()) << "an empty Trash";
    home.write(".local/share/Trash/files/a", "x");
    auto trash = CleanerFiles::trash(home.places());
    ASSERT_EQ(trash.size(), 1u);
    EXPECT_TRUE(trash[0].bytes.has_value());
    // The Trash group carries no paths, so code that handles groups must not read an empty path
    // list as nothing to do here.
    EXPECT_TRUE(trash[0].paths.empty());
    EXPECT_FALSE(trash[0].recommended);
}

TEST(CleanerFiles, AnUnreadableTrashIsOfferedWithoutASize) {
    // Permission bits do not stop root, so the chmod below would hide nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    FakeHome home;
    home.write(".local/share/Trash/files/a", "x");
    ::chmod((home.path() + "/.local/share/Trash/files").c_str(), 0);
    // The result is stored and the permissions are put back before the checks, since a failing
    // ASSERT leaves the test at once and would leave the folder closed.
    const auto trash = CleanerFiles::trash(home.places());
    ::chmod((home.path() + "/.local/share/Trash/files").c_str(), 0700);
    ASSERT_EQ(trash.size(), 1u);
    EXPECT_EQ(trash[0].bytes, std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
