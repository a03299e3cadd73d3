#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"

namespace kettlemoor {
namespace {

// One process under <root>/proc: its stat line (ppid, user and system ticks), control group and
// proportional set size.
void process(const testing::FakeRoot& root, int pid, int ppid, const std::string& group, int pssKiB, int ticks = 0) {
    const std::string dir = "proc/" + std::to_string(pid) + "/";
    root.write(dir + "stat", std::to_string(pid) + " (p" + std::to_string(pid) + ") S " + std::to_string(ppid) +
                                 " 0 0 0 -1 0 0 0 0 0 " + std::to_string(ticks) + " 0 0 0 20 0 1 0 100 0 0\n");
    root.write(dir + "cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/" + group + "\n");
    root.write(dir + "smaps_rollup", "Rss:  99 kB\nPss:  " + std::to_string(pssKiB) + " kB\n");
}

TEST(RunningApps, GroupsTheProcessesOfEachApplicationUnderItsLeader) {
    testing::FakeRoot root;
    root.write("proc/uptime", "500.0 100.0\n");
    process(root, 300, 1, "app-gnome-org.example.Editor-300.scope", 1000);
    process(root, 301, 300, "app-gnome-org.example.Editor-300.scope", 500);
    process(root, 302, 301, "app-gnome-org.example.Editor-300.scope", 24);
    process(root, 400, 1, "app-org.example.Helper@ab.service", 700);        // NoDisplay
    process(root, 500, 1, "app-gnome-org.example.Unknown-500.scope", 700);  // no desktop entry
    process(root, 600, 1, "pipewire.service", 700);
    root.write("share/applications/org.example.Editor.desktop", "[Desktop Entry]\nName=Editor\nExec=editor\n");
    root.write("share/applications/org.example.Helper.desktop", "[Desktop Entry]\nName=Helper\nNoDisplay=true\n");

    std::vector<std::string> ids;
    const auto groups = RunningApps::list({root.path() + "/share"}, &ids, root.path());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, "org.example.Editor");
    EXPECT_EQ(groups[0].name, "Editor");
    EXPECT_EQ(groups[0].leader, 300);
    EXPECT_EQ(groups[0].pids, (std::vector<std::int32_t>{300, 301, 302}));
    for (const char* id : {"org.example.Editor", "org.example.Helper", "org.example.Unknown"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }

    const auto apps = RunningApps::measure(groups, 0, 10, {302}, root.path());
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_TRUE(apps[0].inUse) << "a helper keeps the machine awake";
    EXPECT_EQ(apps[0].memory, (1000u + 500u + 24u) * 1024u);
    EXPECT_EQ(apps[0].bundleID, "org.example.Editor");
    EXPECT_TRUE(apps[0].idleAtLeast);
    EXPECT_GE(apps[0].idle, 10);
    EXPECT_LT(apps[0].idle, 11) << "counted from the start of observation, not from the launch";
}

TEST(KeepAwake, BlockingIdleAndSleepInhibitorsKeepTheMachineAwake) {
    EXPECT_EQ(KeepAwake::parse(R"j({"type":"a(ssssuu)","data":[[)j"
                               R"j(["sleep","NetworkManager","wait","delay",0,916],)j"
                               R"j(["idle","Firefox","video","block",1000,4242],)j"
                               R"j(["shutdown:sleep","backup","copying","block",1000,77],)j"
                               R"j(["shutdown","updater","install","block",0,88],)j"
                               R"j(["handle-lid-switch","gsd","lid","block",1000,99],)j"
                               R"j(["idle","broken","x","block",1000,-1]]]})j"),
              (std::set<std::int32_t>{77, 4242}));
    for (const char* bad : {"", "not json", "{}", R"({"data":[]})", R"({"data":[{"x":1}]})"}) {
        EXPECT_TRUE(KeepAwake::parse(bad).empty()) << bad;
    }
    const auto failing = [](const std::vector<std::string>&) { return Shell::Result{}; };
    EXPECT_TRUE(KeepAwake::pids(failing).empty());
}

}  // namespace
}  // namespace kettlemoor
