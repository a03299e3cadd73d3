#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "FakePrograms.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Platform/ChildRuns.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using Result = ChatGPTCharacterClient::RunResult;
using Clock = std::chrono::steady_clock;

namespace {

const ChatGPTCharacterClient::Environment plainEnv{{"PATH", "/usr/bin:/bin"}};

Result run(const std::vector<std::string>& args, std::optional<std::string> input = std::nullopt, double timeout = 10,
           const ChatGPTCharacterClient::Environment& env = plainEnv, std::stop_token cancel = {}) {
    return ChatGPTCharacterClient::run(args, env, std::nullopt, input, timeout, cancel);
}

// Alive and not a zombie: an orphan waits for whoever adopts it to reap it.
bool running(pid_t pid) {
    const auto stat = test::readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

TEST(ChildRunner, ReportsHowTheChildEndedWithItsOutput) {
    const test::FakePrograms fakes;
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> input;
        Result expected;
    };
    const std::string big(1 << 20, 'x');
    const Case cases[] = {
        {"exit code with both streams in order", "echo out\necho err >&2\necho more\nexit 3\n", {}, {3, "out\nerr\nmore\n", false}},
        {"ended by a signal", "echo before\nkill -9 $$\n", {}, {137, "before\n", false}},
        {"input is fed and closed", "cat\necho end\n", "hello\n", {0, "hello\nend\n", false}},
        {"no input reads the null device", "cat\necho end\n", {}, {0, "end\n", false}},
        {"bad UTF-8 is replaced", "printf '\\377ok'\n", {}, {0, "\xEF\xBF\xBDok", false}},
        {"a child that never reads its input", "exit 4\n", big, {4, "", false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({fakes.script("child", c.body).string()}, c.input), c.expected) << c.name;
    }
}

TEST(ChildRunner, AChattyChildThatReadsLateDoesNotStall) {
    const test::FakePrograms fakes;
    // Two megabytes out before a byte is read, then two megabytes in: each side fills its pipe.
    const auto chatty = fakes.script("chatty", "head -c 2097152 /dev/zero\ncat | wc -c\n");
    const auto result = run({chatty.string()}, std::string(2 << 20, 'y'));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.timedOut);
    ASSERT_GT(result.out.size(), std::size_t{2 << 20});
    EXPECT_EQ(result.out.substr(std::size_t{2 << 20}), "2097152\n");
}

TEST(ChildRunner, ThatWhichCannotStartGivesMinusOne) {
    const test::FakePrograms fakes;
    test::writeFile(fakes.folder() / "plain", "#!/bin/sh\necho hi\n");  // not executable
    const std::vector<std::string> cases[] = {{}, {(fakes.folder() / "missing").string()}, {(fakes.folder() / "plain").string()},
                                              {"sh", "-c", "echo no search along PATH"}};
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), (Result{-1, "", false})) << (args.empty() ? "(nothing)" : args.front());
    }
}

TEST(ChildRunner, TheChildGetsExactlyItsArgumentsEnvironmentAndFolder) {
    const test::FakePrograms fakes;
    const auto env = [] {
        const testsupport::ScopedVariable parentOnly{"KETTLEMOOR_RUNNER_PARENT_ONLY", "leak"};
        return run({"/usr/bin/env"}, std::nullopt, 10, {{"A", "1"}, {"B", "two words"}});
    }();
    EXPECT_EQ(env.out, "A=1\nB=two words\n");

    const auto args = fakes.script("args", "for a in \"$@\"; do echo \"[$a]\"; done\n");
    EXPECT_EQ(run({args.string(), "one two", "$HOME", ";", ""}).out, "[one two]\n[$HOME]\n[;]\n[]\n");

    const auto here = ChatGPTCharacterClient::run({"/bin/pwd"}, plainEnv, fakes.folder(), std::nullopt, 10);
    EXPECT_EQ(here.out, std::filesystem::canonical(fakes.folder()).string() + "\n");
}

TEST(ChildRunner, NoDescriptorOfTheProgramReachesTheChildOrStaysOpen) {
    const int inherited = ::open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
    ASSERT_GE(inherited, 3);
    const auto countOpen = [] {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    };
    const int before = countOpen();
    const auto listed = run({"/bin/ls", "/proc/self/fd"}, std::string("input"));
    const auto timedOut = run({"/bin/sleep", "5"}, std::nullopt, 0.1);
    // Other cases' runs may still be closing theirs on their own threads; a leaked one never closes.
    for (int i = 0; i < 3000 && countOpen() != before; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(countOpen(), before);
    ::close(inherited);
    EXPECT_EQ(listed.status, 0);
    // ls itself opens one descriptor to list the folder.
    EXPECT_EQ(listed.out, "0\n1\n2\n3\n");
    EXPECT_TRUE(timedOut.timedOut);
}

TEST(ChildRunner, StopsTheWholeGroupAtTheTimeLimit) {
    const test::FakePrograms fakes;
    const auto marker = fakes.folder() / "grandchild.pid";
    // The sleeps never end by themselves: a run that waited for one would not come back.
    struct Case {
        const char* name;
        std::string body;
        double atLeast;
    };
    const Case cases[] = {
        {"a sleeping child", "echo started\nsleep infinity\n", 0.3},
        {"a child that ignores SIGTERM is killed 2 s later", "trap '' TERM\nsleep infinity\n", 2.2},
        {"a grandchild holding the output ends with it",
         "sleep infinity &\necho $! > " + marker.string() + ".part\nmv " + marker.string() + ".part " + marker.string() +
             "\nwait\n",
         0.3},
        {"a child that closed its output but runs on", "exec >/dev/null 2>&1\nsleep infinity\n", 0.3},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(marker);
        const auto start = Clock::now();
        EXPECT_EQ(run({fakes.script("slow", c.body).string()}, std::nullopt, 0.3), (Result{-1, "", true})) << c.name;
        const double took = secondsSince(start);
        EXPECT_GE(took, c.atLeast) << c.name;
        if (std::filesystem::exists(marker)) {
            const pid_t grandchild = std::stoi(test::readFile(marker));
            // The signal is on its way when the run returns; give it a moment to land.
            for (int i = 0; i < 3000 && running(grandchild); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(running(grandchild)) << c.name;
        }
    }
}

TEST(ChildRunner, AZeroTimeLimitStillWaitsOnePoll) {
    const test::FakePrograms fakes;
    const auto quick = fakes.script("quick", "sleep 0.05\necho done\n");
    EXPECT_EQ(run({quick.string()}, std::nullopt, 0), (Result{0, "done\n", false}));
}

TEST(ChildRunner, CancellingTheCallerStopsTheChild) {
    std::stop_source stop;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    // A run that missed the cancel would wait for the sleep's own end and report it: status 0,
    // not stopped. How soon the stop lands is the scheduler's, so it is not timed here.
    const auto result = run({"/bin/sleep", "30"}, std::nullopt, 60, plainEnv, stop.get_token());
    EXPECT_EQ(result, (Result{-1, "", true}));
}

// The program's end reaches every run, also one whose caller gave it no stop token of its own:
// the whole group goes as at the time limit, and a run asked for after the end never starts.
TEST(ChildRunner, TheProgramsEndStopsEveryRunAndItsWholeGroup) {
    platform::ChildRuns::resetForTesting();
    const test::FakePrograms fakes;
    const auto marker = fakes.folder() / "grandchild.pid";
    const auto ran = fakes.folder() / "ran";
    const auto slow = fakes.script("slow", "sleep 60 &\necho $! > " + marker.string() + ".part\nmv " + marker.string() +
                                               ".part " + marker.string() + "\nwait\n");
    std::optional<Result> result;
    std::thread runner([&] { result = run({slow.string()}, std::nullopt, 600); });
    for (int i = 0; i < 3000 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(marker));
    const pid_t grandchild = std::stoi(test::readFile(marker));
    platform::ChildRuns::stopAll();
    runner.join();
    EXPECT_EQ(result, (Result{-1, "", true}));  // a missed end would wait out the sleep: status 0
    for (int i = 0; i < 3000 && running(grandchild); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(running(grandchild));

    EXPECT_EQ(run({fakes.script("late", "touch " + ran.string() + "\n").string()}), (Result{-1, "", true}));
    EXPECT_FALSE(std::filesystem::exists(ran)) << "a run after the end must not start its child";
    platform::ChildRuns::resetForTesting();
}
