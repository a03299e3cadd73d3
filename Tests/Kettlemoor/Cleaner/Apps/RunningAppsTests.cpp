/*
 * Tests how running applications are found, how long they have been unused and what keeps the
 * machine awake. RunningApps::list() builds groups from a fake /proc and desktop entries, and
 * measure() adds memory, idle time and use to them. The AppUse it takes is what AppActivity::use()
 * produces from watching the front window, keyed by control group path; the set of process ids it
 * takes is the kind KeepAwake reads from the list of inhibitors. No test depends on the machine's
 * real processes or clock for its result.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Apps/AppActivity.hpp"
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

// One process under <root>/proc: its stat line (ppid, user and system ticks), control group and
// proportional set size.
void process(const testing::FakeRoot& root, int pid, int ppid, const std::string& group, int pssKiB, int ticks = 0) {
    const std::string dir = "proc/" + std::to_string(pid) + "/";
    // The field order is that of /proc/<pid>/stat. The ticks go into user time, system time stays
    // 0, and the start time is 100 ticks, which is 1 s after boot at 100 ticks a second.
    root.write(dir + "stat", std::to_string(pid) + " (p" + std::to_string(pid) + ") S " + std::to_string(ppid) +
                                 " 0 0 0 -1 0 0 0 0 0 " + std::to_string(ticks) + " 0 0 0 20 0 1 0 100 0 0\n");
    root.write(dir + "cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/" + group + "\n");
    // Rss has a different number from Pss, so reading the wrong line would show up in the memory
    // sums.
    root.write(dir + "smaps_rollup", "Rss:  99 kB\nPss:  " + std::to_string(pssKiB) + " kB\n");
}

TEST(RunningApps, GroupsTheProcessesOfEachApplicationUnderItsLeader) {
    testing::FakeRoot root;
    root.write("proc/uptime", "500.0 100.0\n");
    process(root, 300, 1, "app-gnome-org.example.Editor-300.scope", 1000);
    // The three processes form a chain, 300 to 301 to 302. The leader is 300, the one whose parent
    // lies outside the group.
    process(root, 301, 300, "app-gnome-org.example.Editor-300.scope", 500);
    process(root, 302, 301, "app-gnome-org.example.Editor-300.scope", 24);
    process(root, 400, 1, "app-org.example.Helper@ab.service", 700);        // NoDisplay
    process(root, 500, 1, "app-gnome-org.example.Unknown-500.scope", 700);  // no desktop entry
    process(root, 600, 1, "pipewire.service", 700);
    root.write("share/applications/org.example.Editor.desktop", "[Desktop Entry]\nName=Editor\nExec=editor\n");
    root.write("share/applications/org.example.Helper.desktop", "[Desktop Entry]\nName=Helper\nNoDisplay=true\n");

    // Receives the ids of running applications even where list() makes no group of them: the
    // hidden Helper and the Unknown without a desktop entry both appear in it.
    std::vector<std::string> ids;
    const auto groups = RunningApps::list({root.path() + "/share"}, &ids, root.path());
    // Helper, Unknown and pipewire must all have been left out before groups[0] is looked at.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, "org.example.Editor");
    EXPECT_EQ(groups[0].name, "Editor");
    EXPECT_EQ(groups[0].leader, 300);
    EXPECT_EQ(groups[0].pids, (std::vector<std::int32_t>{300, 301, 302}));
    for (const char* id : {"org.example.Editor", "org.example.Helper", "org.example.Unknown"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }

    // Process 302 stands in the keep-awake set though it is not the leader; one such member is
    // enough to mark the whole application as in use.
    const auto apps = RunningApps::measure(groups, 0, AppUse{10, {}}, {302}, root.path());
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_TRUE(apps[0].inUse) << "a helper keeps the machine awake";
    // Memory is the sum of the members' Pss: 1524 KiB, or 1560576 bytes.
    EXPECT_EQ(apps[0].memory, (1000u + 500u + 24u) * 1024u);
    EXPECT_EQ(apps[0].bundleID, "org.example.Editor");
}

TEST(RunningApps, IdleCountsFromTheLastTimeTheApplicationWasSeenInFront) {
    testing::FakeRoot root;
    root.write("proc/uptime", "5000.0 100.0\n");  // the leader started 4999 s ago
    const std::string scope = "app-gnome-org.example.Editor-300.scope";
    process(root, 300, 1, scope, 1000);
    root.write("share/applications/org.example.Editor.desktop", "[Desktop Entry]\nName=Editor\nExec=editor\n");
    const auto groups = RunningApps::list({root.path() + "/share"}, nullptr, root.path());
    ASSERT_EQ(groups.size(), 1u);
    // AppUse finds a group by this path, so the cases take it from the listing instead of spelling
    // it out.
    const std::string path = groups[0].controlGroup;
    EXPECT_TRUE(path.ends_with(scope)) << path;

    struct Case {
        const char* name;
        AppUse use;
        double idle;
        bool atLeast;
    };
    // Without a sighting in front, the idle time is the shorter of the watch and the run time, and
    // is marked as a lower bound: 3000 s watched gives 3000, 9000 s watched gives the 4999 s since
    // the start. A sighting gives an exact value and clears the mark. Sightings of other groups do
    // not count.
    const Case cases[] = {
        {"never watched: nothing seen, nothing unused", {}, 0, true},
        {"watched, never in front: since the watch began", {3000, {}}, 3000, true},
        {"watched longer than it runs: since its start", {9000, {}}, 4999, true},
        {"in front a minute ago", {3000, {{path, 60}}}, 60, false},
        {"in front now", {3000, {{path, 0}}}, 0, false},
        {"another application in front", {3000, {{"/app.slice/other.scope", 5}}}, 3000, true},
    };
    for (const auto& c : cases) {
        const auto apps = RunningApps::measure(groups, 0, c.use, {}, root.path());
        ASSERT_EQ(apps.size(), 1u) << c.name;
        EXPECT_NEAR(apps[0].idle, c.idle, 0.2) << c.name;
        EXPECT_EQ(apps[0].idleAtLeast, c.atLeast) << c.name;
    }
}

TEST(AppActivity, RemembersWhenEachGroupWasLastInFront) {
    // The queue and front are declared before activity, so they are destroyed after it and outlive
    // the watch that refers to them.
    platform::ManualQueue queue;
    std::optional<std::int32_t> front;
    AppActivity activity;
    EXPECT_EQ(activity.use(queue.clock().now()).watched, 0) << "nothing seen before the watch";

    const double start = queue.clock().now();
    // The callback captures front by reference, so each assignment below changes what the next
    // look sees.
    activity.watch(queue, [&] { return front; },
                   [](std::int32_t pid) -> std::optional<std::string> {
                       if (pid == 0) return std::nullopt;
                       return "/app-" + std::to_string(pid) + ".scope";
                   });
    front = 7;
    queue.advance(std::chrono::seconds(10));
    front = 8;
    queue.advance(std::chrono::seconds(100));
    front = std::nullopt;  // a window that names no process
    queue.advance(std::chrono::seconds(20));

    // By now 130 s have passed. Group 7 was in front until 10 s, so 120 s ago, and group 8 until
    // 110 s, so 20 s ago. The tolerance is one interval, because a change of window is noticed at
    // the next look.
    const AppUse use = activity.use(queue.clock().now());
    EXPECT_DOUBLE_EQ(use.watched, queue.clock().now() - start);
    // The stretch without a process adds no entry of its own.
    ASSERT_EQ(use.sinceFront.size(), 2u);
    EXPECT_NEAR(use.sinceFront.at("/app-7.scope"), 120, AppActivity::interval);
    EXPECT_NEAR(use.sinceFront.at("/app-8.scope"), 20, AppActivity::interval);
    EXPECT_EQ(activity.front(), std::nullopt);

    front = 8;
    queue.advance(std::chrono::seconds(5));
    EXPECT_EQ(activity.use(queue.clock().now()).sinceFront.at("/app-8.scope"), 0) << "in front now";
    EXPECT_EQ(activity.front(), "/app-8.scope");
}

// Rows read what, who, why, mode, user id and process id. A row counts if its mode is "block", its
// colon-separated list names idle or sleep, and its process id is usable. So 916 drops out for
// "delay", 88 and 99 for what they block, and -1 for its id, while 77 stays because
// "shutdown:sleep" includes sleep.
TEST(KeepAwake, BlockingIdleAndSleepInhibitorsKeepTheMachineAwake) {
    EXPECT_EQ(KeepAwake::parse(R"j({"type":"a(ssssuu)","data":[[)j"
                               R"j(["sleep","NetworkManager","wait","delay",0,916],)j"
                               R"j(["idle","Firefox","video","block",1000,4242],)j"
                               R"j(["shutdown:sleep","backup","copying","block",1000,77],)j"
                               R"j(["shutdown","updater","install","block",0,88],)j"
                               R"j(["handle-lid-switch","gsd","lid","block",1000,99],)j"
                               R"j(["idle","broken","x","block",1000,-1]]]})j"),
              (std::set<std::int32_t>{77, 4242}));
    // Unreadable or oddly shaped output yields an empty set, not an exception.
    for (const char* bad : {"", "not json", "{}", R"({"data":[]})", R"({"data":[{"x":1}]})"}) {
        EXPECT_TRUE(KeepAwake::parse(bad).empty()) << bad;
    }
    // pids() gets its command runner as an argument, so the test can supply the result without
    // starting a process.
    const auto failing = [](const std::vector<std::string>&) { return Shell::Result{}; };
    EXPECT_TRUE(KeepAwake::pids(failing).empty());
}

}  // namespace
}  // namespace kettlemoor
