/*
 * Checks the rules that decide whether a busy process may be offered for stopping, and the
 * separate rule that advises a restart. machine() builds one fixed process tree and the tests ask
 * about pids from it, so a pid, its start time and its parent must agree between the tree and the
 * expected values. CPU histories come from busyFor() or are filled by hand, then go through
 * candidates() together with the tree. Path hints, reason lines and restart advice are compared
 * with exact texts or yes-or-no answers.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"

using kettlemoor::CPUHistory;
using kettlemoor::MemoryPressureLevel;
using kettlemoor::ProcKey;
using kettlemoor::ProcRow;
using kettlemoor::RestartAdvice;
using kettlemoor::RunawayCandidate;
using kettlemoor::RunawayRules;
using Context = kettlemoor::RunawayRules::Context;

namespace {

constexpr std::uint32_t me = 1000;

// A small process tree: a terminal's shell runs a compiler; an editor application has a helper;
// a user service runs a sync tool; an orphan sits under the user's service manager.
Context machine() {
    Context ctx;
    // Pid 50 gets no row below, yet it is the parent of pid 92, so a child of our own process must
    // be recognised from the parent's pid alone.
    ctx.own = 50;
    ctx.uid = me;
    auto add = [&](std::int32_t pid, std::int32_t ppid, const char* path, std::uint32_t uid = me) {
        // The start time is 1000 + pid, so the key of pid 60 is {60, 1060}. A key with another
        // start means a different process.
        ctx.rows[pid] = ProcRow{.pid = pid, .ppid = ppid, .uid = uid, .start = 1000u + static_cast<unsigned>(pid), .name = "p"};
        // A null path leaves the pid out of paths while its row stays, which is how pid 91 exists
        // but cannot be identified.
        if (path) ctx.paths[pid] = path;
    };
    add(1, 0, "/usr/lib/systemd/systemd", 0);
    add(10, 1, "/usr/lib/systemd/systemd");                  // the user's service manager
    add(20, 10, "/usr/libexec/gnome-terminal-server");
    add(21, 20, "/usr/bin/bash");
    add(22, 21, "/home/a/.cargo/bin/rustc");                 // compiler from the terminal
    add(30, 10, "/opt/editor/editor");                       // an application
    add(31, 30, "/opt/editor/helper");                       // its helper
    add(32, 31, "/home/a/.local/bin/formatter");             // started by the helper
    add(40, 10, "/home/a/bin/syncd");                        // a user service
    add(41, 40, "/home/a/bin/sync-worker");
    add(60, 10, "/home/a/bin/miner");                        // an orphan
    add(61, 10, "/home/a/bin/daemonish");                    // an orphan with --daemon
    add(70, 10, "/home/a/.local/share/claude/versions/2.0/claude");
    add(71, 70, "/home/a/bin/tool");
    add(80, 99, "/home/a/bin/lost-parent");                  // parent 99 unknown
    add(90, 10, "/home/a/bin/other", me + 1);
    add(91, 10, nullptr);                                    // path unreadable
    add(92, 50, "/home/a/bin/ours");
    add(93, 94, "/home/a/bin/loop-a");
    add(94, 93, "/home/a/bin/loop-b");                       // a cycle in the recorded parents
    ctx.apps = {30};
    ctx.appParts = {31};
    ctx.services = {40, 41};
    ctx.reapers = {1, 10};
    ctx.args = [](std::int32_t pid) {
        return pid == 61 ? std::vector<std::string>{"--port", "8080", "--daemon"} : std::vector<std::string>{};
    };
    // Looks at the prefix alone, so the outcome does not depend on which programs are installed
    // where the tests run.
    ctx.isSystemProgram = [](const std::string& path) { return path.starts_with("/usr/"); };
    return ctx;
}

// A history of n points 30 seconds apart at the given cores.
CPUHistory busyFor(int n, double cores, double t0 = 0) {
    CPUHistory h;
    // The second value is CPU time used so far, not a rate. n points cover n - 1 intervals: seven
    // points at 0.5 cores end at t = 180 with 90 CPU seconds.
    for (int i = 0; i < n; ++i) h.add(t0 + 30.0 * i, cores * 30.0 * i);
    return h;
}

}  // namespace

TEST(RunawayRules, EachProtectedProcessNamesItsReason) {
    const Context ctx = machine();
    struct Case {
        std::int32_t pid;
        std::optional<std::string> reason;
    };
    // Several pids meet more than one rule, so the table also fixes which reason wins. Pid 1
    // belongs to user 0 but is reported as ours, not as another user's, and pid 21 is a shell but
    // counts as a system program first. Pid 50 has no row, so it is unreadable before it can be
    // recognised as our own. Pid 93 and its parent 94 point at each other, so the walk up the
    // parents has to end without a reason.
    const Case cases[] = {
        {999, "정보를 읽을 수 없음"},
        {91, "정보를 읽을 수 없음"},
        {1, "우리 앱"},
        {50, "정보를 읽을 수 없음"},  // no record of our own pid in this tree
        {90, "다른 사용자"},
        {10, "시스템 프로그램"},
        {30, "앱 본체(앱 목록에서 다룸)"},
        {21, "시스템 프로그램"},
        {70, "Claude Code"},
        {31, "앱의 일부(앱 목록에서 다룸)"},
        {40, "로그인·백그라운드 항목"},
        {92, "우리 앱이 띄움"},
        {32, "앱이 띄움(앱 목록에서 다룸)"},
        {22, "터미널에서 실행함"},
        {71, "Claude Code가 띄움"},
        {80, "부모 프로세스를 읽을 수 없음"},
        {61, "상주 서비스(--daemon)"},
        {60, std::nullopt},
        {93, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RunawayRules::exclusion(c.pid, ctx), c.reason) << c.pid;
}

TEST(RunawayRules, ShellsTerminalsAndClaudeCodeByPath) {
    EXPECT_TRUE(RunawayRules::isShellOrTerminal("/bin/zsh"));
    EXPECT_TRUE(RunawayRules::isShellOrTerminal("/usr/bin/tmux"));
    EXPECT_TRUE(RunawayRules::isShellOrTerminal("/usr/bin/konsole"));
    // The file name must match whole: bashful begins with bash and is still no shell.
    EXPECT_FALSE(RunawayRules::isShellOrTerminal("/usr/bin/bashful"));
    EXPECT_TRUE(RunawayRules::isClaudeCode("/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"));
    EXPECT_TRUE(RunawayRules::isClaudeCode("/home/a/.npm/bin/claude"));
    EXPECT_FALSE(RunawayRules::isClaudeCode("/home/a/bin/claudette"));
    EXPECT_FALSE(RunawayRules::isSystemProgram("/home/a/bin/x"));
    EXPECT_FALSE(RunawayRules::isSystemProgram("/usr/bin/no-such-program"));  // unreadable: not vouched for
    EXPECT_TRUE(RunawayRules::isSystemProgram("/usr/bin/env") || ::getuid() != 0);
}

TEST(RunawayRules, CandidatesNeedThreeMinutesAtHalfACore) {
    const Context ctx = machine();
    const ProcKey miner{60, 1060};
    struct Case {
        const char* name;
        CPUHistory history;
        bool candidate;
    };
    CPUHistory shortSpan;
    // Six points make five intervals of 35.98 s. The load of 0.6 cores is above the limit, so the
    // span alone rules this history out.
    for (int i = 0; i < 6; ++i) shortSpan.add(35.98 * i, 0.6 * 35.98 * i);  // 179.9 s
    const Case cases[] = {
        {"seven readings span three minutes", busyFor(7, 1.0), true},
        {"six readings span only 150 s", busyFor(6, 1.0), false},
        {"exactly half a core over 180 s", busyFor(7, 0.5), true},
        {"just under half a core", busyFor(7, 0.49), false},
        {"179.9 seconds", shortSpan, false},
    };
    for (const auto& c : cases) {
        const auto found = RunawayRules::candidates({{miner, c.history}}, 200, ctx);
        EXPECT_EQ(found.size(), c.candidate ? 1u : 0u) << c.name;
    }
    // The same pid now belongs to another process.
    EXPECT_TRUE(RunawayRules::candidates({{ProcKey{60, 1}, busyFor(7, 1.0)}}, 200, ctx).empty());
    // Protected processes are never candidates.
    EXPECT_TRUE(RunawayRules::candidates({{ProcKey{22, 1022}, busyFor(7, 1.0)}}, 200, ctx).empty());
}

TEST(RunawayRules, ACandidateReportsHowLongItHasBeenBusy) {
    const Context ctx = machine();
    CPUHistory hour;
    for (int i = 0; i <= 120; ++i) hour.add(30.0 * i, 30.0 * i);  // busy for an hour
    const auto found = RunawayRules::candidates({{ProcKey{60, 1060}, hour}}, 3600, ctx);
    ASSERT_EQ(found.size(), 1u);
    // The duration of 3600 s cannot come from the stored points, since ten of them cover 270 s; it
    // is counted from the start of the busy run. The parent, pid 10, is one of the reapers, hence
    // the orphan flag.
    EXPECT_EQ(found[0], (RunawayCandidate{.pid = 60, .start = 1060, .name = "p", .path = "/home/a/bin/miner", .cpu = 1.0,
                                          .duration = 3600, .orphan = true}));

    hour.add(3630, 3600 + 1);  // one quiet interval: the duration falls back to the window
    for (int i = 1; i <= 6; ++i) hour.add(3630 + 30.0 * i, 3601 + 30.0 * i);
    const auto after = RunawayRules::candidates({{ProcKey{60, 1060}, hour}}, 3810, ctx);
    ASSERT_EQ(after.size(), 1u);
    // The quiet interval used 1 CPU second in 30, so the new busy run starts at 3630 and is 180 s
    // old at 3810. The last ten points reach back to 3540, which gives the longer 270 s expected
    // here. Over them CPU time grows from 3540 to 3781, about 0.89 cores.
    EXPECT_DOUBLE_EQ(after[0].duration, 270);
    EXPECT_LT(after[0].cpu, 1.0);
}

TEST(RunawayRules, CandidatesComeBusiestFirst) {
    Context ctx = machine();
    ctx.rows[62] = ProcRow{.pid = 62, .ppid = 1, .uid = me, .start = 1062, .name = "q"};
    ctx.paths[62] = "/home/a/bin/q";
    // The busier process is listed second and has the higher pid, so neither input order nor pid
    // order could give the expected result.
    const auto found = RunawayRules::candidates({{ProcKey{60, 1060}, busyFor(7, 0.6)}, {ProcKey{62, 1062}, busyFor(7, 1.5)}}, 200, ctx);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].pid, 62);
    EXPECT_EQ(found[1].pid, 60);
}

TEST(RunawayRules, PathHintsAndReasonLines) {
    struct Case {
        std::string path, hint;
    };
    // The home folder becomes ~ only as a whole path component, so /home/ab is left alone. Longer
    // paths keep their last two components behind an ellipsis, while /opt/x/y is short enough to
    // show in full.
    const Case cases[] = {
        {"/home/a/bin/x", "~/bin/x"},
        {"/usr/local/lib/node/bin/node", "/…/bin/node"},
        {"/home/a/.local/share/x/bin/y", "~/…/bin/y"},
        {"/opt/x/y", "/opt/x/y"},
        {"/home/ab/x", "/home/ab/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunawayRules::pathHint(c.path, "/home/a"), c.hint);

    // 299 seconds show as 4 minutes: the remainder is dropped, not rounded.
    RunawayCandidate c{.pid = 1, .start = 1, .name = "x", .path = "/x", .cpu = 0.85, .duration = 4 * 60 + 59, .orphan = false};
    EXPECT_EQ(RunawayRules::why(c), "4분째 CPU 85% · 백그라운드에서 계속 돌아요");
    c.orphan = true;
    c.duration = 65 * 60;
    EXPECT_EQ(RunawayRules::why(c), "1시간 5분째 CPU 85% · 혼자 도는 중, 켜 둔 서비스일 수도");
}

TEST(RestartAdvice, AdvisesAfterTwoWeeksOrAWeekUnderPressure) {
    const double day = 86'400;
    struct Case {
        double uptime;
        std::uint64_t swap;
        MemoryPressureLevel pressure;
        bool advise;
    };
    // Two weeks are enough alone. From seven days on, 2 GiB of swap (2'147'483'648 bytes) or a
    // pressure warning is needed as well, and one byte less does not do. At 6.99 days even
    // critical pressure with 1 TiB of swap gives no advice.
    const Case cases[] = {
        {7 * day, 2'147'483'648, MemoryPressureLevel::normal, true},
        {7 * day, 2'147'483'647, MemoryPressureLevel::normal, false},
        {7 * day, 0, MemoryPressureLevel::warning, true},
        {13.9 * day, 0, MemoryPressureLevel::normal, false},
        {14 * day, 0, MemoryPressureLevel::normal, true},
        {6.99 * day, 1ull << 40, MemoryPressureLevel::critical, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestartAdvice::recommend(c.uptime, c.swap, c.pressure), c.advise) << c.uptime / day << " days";
    }
    // Days are cut to whole ones, so 13.9 days read as 13 below, and a GB here is 2^30 bytes.
    EXPECT_EQ(RestartAdvice::text(9 * day + 100, static_cast<std::uint64_t>(3.2 * 1'073'741'824)),
              "켜진 지 9일 · 스왑 3.2 GB · 재시동하면 메모리가 깔끔해져요");
    EXPECT_EQ(RestartAdvice::text(13.9 * day, 0), "켜진 지 13일 · 스왑 0.0 GB · 재시동하면 메모리가 깔끔해져요");
}
