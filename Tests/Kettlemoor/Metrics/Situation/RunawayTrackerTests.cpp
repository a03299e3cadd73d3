/*
 * Tests the CPU history of one process, the tracker that fills such histories, and the reading of
 * process details from a proc-style folder. Several tests write small files under a FakeRoot and
 * let the tracker read them while a ManualQueue moves time forward, so a process file has to be
 * rewritten before the queue advances for the next sample to see it. Others feed readings straight
 * into update(), which needs neither files nor timers. The last test reads the real machine.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <unistd.h>

#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Platform/ManualQueue.hpp"

using namespace std::chrono_literals;
using kettlemoor::CPUHistory;
using kettlemoor::ProcKey;
using kettlemoor::ProcRow;
using kettlemoor::Processes;
using kettlemoor::RunawayTracker;
using kettlemoor::testing::FakeRoot;

namespace {

struct FakeProcess {
    std::int32_t pid, ppid;
    std::uint32_t uid;
    std::uint64_t start;
    std::string name;
    std::uint64_t ticks = 0;  // user + system, at 100 per second
};

void write(const FakeRoot& root, const FakeProcess& p) {
    const std::string dir = fmt::format("proc/{}/", p.pid);
    // The name sits in parentheses and may itself contain spaces and parentheses, so the fields
    // after it cannot be found by simply splitting at spaces. The ticks are divided between user
    // and system time with the remainder in the second part: an odd total such as 501 becomes 250
    // and 251 and still adds up.
    root.write(dir + "stat", fmt::format("{} ({}) S {} {} {} 0 -1 4194304 100 0 0 0 {} {} 0 0 20 0 1 0 {} 1000 100 "
                                         "18446744073709551615 0 0 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n",
                                         p.pid, p.name, p.ppid, p.pid, p.pid, p.ticks / 2, p.ticks - p.ticks / 2, p.start));
    // The kernel shows a process's folder as owned by the process's user.
    if (p.uid != ::getuid()) {
        // A group of -1 leaves the group as it is. A failed assertion returns from this helper but
        // does not end the test that called it.
        ASSERT_EQ(::chown((root.path() + "/" + dir).c_str(), p.uid, static_cast<gid_t>(-1)), 0);
    }
}

std::vector<double> cpuOf(const CPUHistory& h) {
    std::vector<double> out;
    for (const auto& p : h.points) out.push_back(p.cpu);
    return out;
}

}  // namespace

TEST(CPUHistory, KeepsTheLastTenPoints) {
    CPUHistory h;
    // Eleven points carry the CPU values 0 to 10, so the one with 0 has to go to keep ten.
    for (int i = 0; i < 11; ++i) h.add(30.0 * i, i);
    EXPECT_EQ(cpuOf(h), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(CPUHistory, ABusyRunStartsAtHalfACoreAndEndsBelowIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;  // (t, cpu)
        std::optional<double> hotSince;
        std::size_t count;
    };
    // An interval is judged by CPU seconds over elapsed seconds: 15 / 30 is exactly 0.5 and starts
    // a run, 14.7 / 30 is 0.49 and does not. A run dates from the start of its first busy
    // interval, so after the quiet stretch from 30 to 60 the next one counts from 60. A falling
    // counter or a clock that stands still gives no usable rate, and the history is left with one
    // point and no run.
    const Case cases[] = {
        {"exactly half a core", {{0, 0}, {30, 15}}, 0.0, 2},
        {"just under", {{0, 0}, {30, 14.7}}, std::nullopt, 2},
        {"a run survives busy intervals", {{0, 0}, {30, 30}, {60, 50}, {90, 70}}, 0.0, 4},
        {"a quiet interval ends it", {{0, 0}, {30, 30}, {60, 31}, {90, 61}}, 60.0, 4},
        {"the counter went back", {{0, 0}, {30, 30}, {60, 10}}, std::nullopt, 1},
        {"the clock did not move", {{0, 0}, {30, 30}, {30, 40}}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        CPUHistory h;
        for (const auto& [t, cpu] : c.points) h.add(t, cpu);
        EXPECT_EQ(h.hotSince, c.hotSince) << c.name;
        EXPECT_EQ(h.points.size(), c.count) << c.name;
    }
    CPUHistory longRun;
    for (int i = 0; i < 120; ++i) longRun.add(30.0 * i, 30.0 * i);
    EXPECT_EQ(longRun.hotSince, 0.0);  // the ten-point window does not limit the run
}

TEST(RunawayTracker, ReadsEveryProcessButMeasuresOnlyTheUsersOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    FakeRoot root;
    const std::uint32_t me = ::getuid();
    write(root, {.pid = 1, .ppid = 0, .uid = 0, .start = 1, .name = "systemd", .ticks = 500});
    // With parentheses inside the name, the parser has to look for the last closing one. 1234
    // ticks at 100 per second are the 12.34 CPU seconds expected below.
    write(root, {.pid = 200, .ppid = 1, .uid = me, .start = 9000, .name = "Web Content (x)", .ticks = 1234});
    write(root, {.pid = 300, .ppid = 1, .uid = me + 1, .start = 9100, .name = "other", .ticks = 50});
    // Without a closing parenthesis the line cannot be split into fields, so this pid yields no
    // row.
    root.write("proc/400/stat", "400 (vanished");  // ended while being read
    root.write("proc/self/stat", "not a process\n");

    const auto reading = RunawayTracker::read(root.path());
    // The three rows are pids 1, 200 and 300. Another user's process keeps its row and is left out
    // of the CPU readings alone.
    EXPECT_EQ(reading.rows.size(), 3u);
    EXPECT_EQ(reading.rows.at(200), (ProcRow{.pid = 200, .ppid = 1, .uid = me, .start = 9000, .name = "Web Content (x)"}));
    EXPECT_DOUBLE_EQ(reading.cpu.at(ProcKey{200, 9000}), 12.34);
    EXPECT_FALSE(reading.cpu.contains(ProcKey{300, 9100}));
    EXPECT_EQ(RunawayTracker::row(200, root.path())->name, "Web Content (x)");
    EXPECT_EQ(RunawayTracker::row(400, root.path()), std::nullopt);
}

TEST(RunawayTracker, SamplesEveryThirtySecondsAndForgetsOnStop) {
    FakeRoot root;
    const std::uint32_t me = ::getuid();
    platform::ManualQueue queue;
    RunawayTracker tracker(queue, root.path());
    FakeProcess busy{.pid = 42, .ppid = 1, .uid = me, .start = 77, .name = "busy", .ticks = 0};
    write(root, busy);

    tracker.start();
    // A second start must change nothing: one timer stays scheduled, and the history holds the
    // single point taken by the first start.
    tracker.start();
    EXPECT_EQ(queue.scheduledCount(), 1u);
    EXPECT_EQ(tracker.histories().at(ProcKey{42, 77}).points.size(), 1u);
    for (int i = 1; i <= 11; ++i) {
        // 3000 ticks are 30 CPU seconds, used up in each 30 s step. With the sample from start()
        // this makes twelve points, of which ten stay, the last at 33000 ticks or 330 s.
        busy.ticks = 3000u * static_cast<unsigned>(i);  // a full core
        write(root, busy);
        queue.advance(30s);
    }
    const CPUHistory& h = tracker.histories().at(ProcKey{42, 77});
    EXPECT_EQ(h.points.size(), 10u);
    EXPECT_DOUBLE_EQ(h.points.back().cpu, 330.0);
    EXPECT_TRUE(h.hotSince);

    root.remove("proc/42");
    queue.advance(30s);
    EXPECT_TRUE(tracker.histories().empty());  // gone from the reading, gone from the tracker
    // The file is put back so that the next start() has a process to read; its history then begins
    // again with one point.
    write(root, busy);
    tracker.stop();
    EXPECT_TRUE(tracker.histories().empty());
    tracker.start();
    EXPECT_EQ(tracker.histories().at(ProcKey{42, 77}).points.size(), 1u);
}

TEST(RunawayTracker, SamplesWhileAnyoneNeedsItAndStopsWhenTheLastLetsGo) {
    FakeRoot root;
    platform::ManualQueue queue;
    RunawayTracker tracker(queue, root.path());
    write(root, FakeProcess{.pid = 42, .ppid = 1, .uid = ::getuid(), .start = 77, .name = "busy"});

    // need() returns a handle that keeps the tracker running while it is held. The first handle
    // starts it, and letting go of the last one stops it, clears the histories and removes the
    // timer.
    auto page = tracker.need();
    EXPECT_TRUE(tracker.started());
    EXPECT_EQ(tracker.histories().size(), 1u) << "the first need samples at once";
    auto assistant = tracker.need();
    queue.advance(30s);
    // One point comes from the first need and one from the 30 s step.
    EXPECT_EQ(tracker.histories().at(ProcKey{42, 77}).points.size(), 2u) << "a second need adds no sampling";
    page.reset();
    EXPECT_TRUE(tracker.started()) << "still needed";
    assistant.reset();
    EXPECT_FALSE(tracker.started());
    EXPECT_TRUE(tracker.histories().empty());
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

TEST(RunawayTracker, AReusedPidStartsANewHistory) {
    platform::ManualQueue queue;
    RunawayTracker tracker(queue);
    // The arguments are the rows, the CPU seconds by process key, and the time. The key joins pid
    // and start time, so {5, 200} does not continue {5, 100}: the old key is absent from the third
    // reading and its history goes, while the new one begins with a single point.
    tracker.update({}, {{ProcKey{5, 100}, 10.0}}, 0);
    tracker.update({}, {{ProcKey{5, 100}, 20.0}}, 30);
    tracker.update({}, {{ProcKey{5, 200}, 1.0}}, 60);
    EXPECT_EQ(tracker.histories().size(), 1u);
    EXPECT_EQ(tracker.histories().at(ProcKey{5, 200}).points.size(), 1u);
}

TEST(Processes, ArgumentsPathAndControlGroup) {
    FakeRoot root;
    // NUL bytes separate the arguments, so the length is given explicitly; without it the string
    // would end after /usr/bin/node. With their terminators the pieces take 14, 10 and 9 bytes, 33
    // together.
    root.write("proc/9/cmdline", std::string("/usr/bin/node\0server.js\0--daemon\0", 33));
    root.write("proc/9/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-code-42.scope\n");
    std::filesystem::create_symlink("/usr/bin/node", root.path() + "/proc/9/exe");
    // The first entry is the program itself and is not returned as an argument.
    EXPECT_EQ(Processes::arguments(9, root.path()), (std::vector<std::string>{"server.js", "--daemon"}));
    EXPECT_EQ(Processes::executablePath(9, root.path()), "/usr/bin/node");
    EXPECT_EQ(Processes::controlGroup(9, root.path()),
              "/user.slice/user-1000.slice/user@1000.service/app.slice/app-code-42.scope");
    // Pid 10 has no folder. Missing files give an empty list or no value, not an error.
    EXPECT_TRUE(Processes::arguments(10, root.path()).empty());
    EXPECT_EQ(Processes::executablePath(10, root.path()), std::nullopt);
}

TEST(RunawayTracker, ContextSortsProcessesByTheirControlGroups) {
    FakeRoot root;
    const std::uint32_t me = ::getuid();
    const std::string user = fmt::format("/user.slice/user-{0}.slice/user@{0}.service/", me);
    struct Entry {
        FakeProcess process;
        std::string group;
        const char* exe;
    };
    // Pids 20 and 21 share one application scope: 20 was started by the service manager and is the
    // application, 21 was started by 20 and is a part of it. The .service group makes pid 30 a
    // service. Pid 40 sits in a terminal's scope and lands in none of the sets checked below. The
    // two systemd processes in an init.scope are the reapers.
    const Entry entries[] = {
        {{1, 0, me, 1, "systemd"}, "/init.scope", "/usr/lib/systemd/systemd"},
        {{10, 1, me, 2, "systemd"}, user + "init.scope", "/usr/lib/systemd/systemd"},
        {{20, 10, me, 3, "editor"}, user + "app.slice/app-gnome-editor-1234.scope", "/opt/editor/editor"},
        {{21, 20, me, 4, "helper"}, user + "app.slice/app-gnome-editor-1234.scope", "/opt/editor/helper"},
        {{30, 10, me, 5, "syncd"}, user + "app.slice/syncd.service", "/home/a/bin/syncd"},
        {{40, 10, me, 6, "term"}, user + "app.slice/app-org.gnome.Terminal.slice/vte-spawn-1.scope", "/usr/bin/bash"},
    };
    for (const auto& e : entries) {
        write(root, e.process);
        root.write(fmt::format("proc/{}/cgroup", e.process.pid), "0::" + e.group + "\n");
        std::filesystem::create_symlink(e.exe, fmt::format("{}/proc/{}/exe", root.path(), e.process.pid));
    }
    platform::ManualQueue queue;
    RunawayTracker tracker(queue, root.path());
    tracker.sample();
    const auto ctx = tracker.context();
    EXPECT_EQ(ctx.apps, (std::set<std::int32_t>{20}));
    EXPECT_EQ(ctx.appParts, (std::set<std::int32_t>{21}));
    EXPECT_EQ(ctx.services, (std::set<std::int32_t>{30}));
    EXPECT_EQ(ctx.reapers, (std::set<std::int32_t>{1, 10}));
    EXPECT_EQ(ctx.paths.at(21), "/opt/editor/helper");
    EXPECT_EQ(ctx.paths.size(), 6u);
}

TEST(RunawayTracker, DryRunReportsBusyProcessesCandidatesAndTheRestartAdvice) {
    FakeRoot root;
    const std::uint32_t me = ::getuid();
    const FakeProcess miner{.pid = 4242, .ppid = 1, .uid = me, .start = 77, .name = "miner"};
    write(root, miner);
    std::filesystem::create_symlink("/home/a/bin/miner", root.path() + "/proc/4242/exe");
    platform::ManualQueue queue;  // its clock stands still, so this machine shows no busy process
    RunawayTracker watched(queue, root.path());
    const ProcRow row{.pid = 4242, .ppid = 1, .uid = me, .start = 77, .name = "miner"};
    // Seven readings from t = 820 to 1000 add 30 CPU seconds per 30 s, which gives the full core
    // over three minutes shown in the line for miner. The key has to carry the same pid and start
    // as the row.
    for (int i = 0; i < 7; ++i) watched.update({{4242, row}}, {{ProcKey{4242, 77}, 30.0 * i}}, 820 + 30.0 * i);

    std::ostringstream out;
    RunawayTracker::dryRun(out, queue, watched);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << out.str();
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "[폭주 프로세스] 앱은 3분 넘게 지켜본 뒤 골라요. 지금 2초 동안 CPU 25% 넘게 쓴 내 프로세스:");
    // The measured cost differs from run to run, so just the fixed start and end of the line are
    // compared.
    EXPECT_TRUE(lines[2].starts_with("  샘플 1회 비용 ") && lines[2].ends_with("개)")) << lines[2];
    EXPECT_EQ(lines[3], "  없음");
    EXPECT_EQ(lines[4], "  [ 둠 ] miner · 3분째 CPU 100% · 혼자 도는 중, 켜 둔 서비스일 수도 (골라야만 멈춰요)");
    EXPECT_EQ(lines[5], "");
    // What follows the heading can vary with the machine, so it is not compared.
    EXPECT_TRUE(lines[6].starts_with("[재시동 권장] ")) << lines[6];
}

TEST(RunawayTrackerOnThisMachine, SeesThisProcess) {
    // With no root given, the real process folder is read. The start time cannot be known
    // beforehand, so the key below is built from the row just read.
    const auto reading = RunawayTracker::read();
    const auto self = static_cast<std::int32_t>(::getpid());
    ASSERT_TRUE(reading.rows.contains(self));
    EXPECT_EQ(reading.rows.at(self).uid, ::getuid());
    EXPECT_TRUE(reading.cpu.contains(ProcKey{self, reading.rows.at(self).start}));
}
