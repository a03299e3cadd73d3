#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Kettlemoor/Cleaner/Apps/Shell.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

// Whether `done` comes true within a minute.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

TEST(Shell, GivesTheStatusAndTheStandardOutputOnly) {
    struct Case {
        std::vector<std::string> argv;
        Shell::Result result;
    };
    const Case cases[] = {
        {{}, {-1, ""}},
        {{"/nonexistent/tool"}, {-1, ""}},
        {{"sh", "-c", "echo not looked up in PATH"}, {-1, ""}},
        {{"/bin/sh", "-c", "echo one line; exit 3"}, {3, "one line\n"}},
        {{"/bin/sh", "-c", "echo only errors >&2"}, {0, ""}},
        {{"/bin/sh", "-c", "printf 'a\\377b'"}, {0, "a\xEF\xBF\xBD" "b"}},
        {{"/bin/echo", "two words", "$HOME"}, {0, "two words $HOME\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shell::run(c.argv, 10), c.result) << (c.argv.empty() ? "(empty)" : c.argv.back());
    }
}

TEST(Shell, TheToolSeesTheProgramsEnvironmentAndNoOtherDescriptor) {
    const auto result = [] {
        const testsupport::ScopedVariable probe{"BW_SHELL_PROBE", "seen"};
        return Shell::run({"/bin/sh", "-c", "echo $BW_SHELL_PROBE; ls /proc/self/fd"}, 10);
    }();
    // 0, 1, 2 and the descriptor ls opens to list the folder
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.substr(0, 5), "seen\n");
    EXPECT_EQ(result.out.substr(5), "0\n1\n2\n3\n");
}

TEST(Shell, AToolPastItsLimitIsAskedToStopAndGivesMinusOne) {
    testing::FakeRoot folder;
    const std::string mark = folder.path() + "/stopped";
    const auto began = std::chrono::steady_clock::now();
    const auto result = Shell::run({"/bin/sh", "-c", "trap 'echo > " + mark + "; exit 0' TERM; echo early; while :; do sleep 0.05; done"}, 0.5);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The loop never ends by itself: a run that missed its limit would not come back at all.
    EXPECT_EQ(result, (Shell::Result{-1, ""}));
    EXPECT_GE(took, 0.5);
    // The run gives the tool 2 s to end; on a busy machine its trap may run later than that.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(mark); })) << "the tool got SIGTERM";
}

TEST(Shell, AToolThatIgnoresTheRequestCostsTheGraceAndIsLeftRunning) {
    testing::FakeRoot folder;
    const std::string pidFile = folder.path() + "/pid";
    // A tool that never ends by itself: a run that waited for its end would not come back.
    const auto began = std::chrono::steady_clock::now();
    const auto result =
        Shell::run({"/bin/sh", "-c", "trap '' TERM; echo $$ > " + pidFile + "; exec sleep infinity"}, 0.2);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.status, -1);
    EXPECT_GE(took, 2.2);
    pid_t tool = 0;
    ASSERT_TRUE(eventually([&] { return static_cast<bool>(std::ifstream(pidFile) >> tool); }));
    EXPECT_EQ(::kill(tool, 0), 0) << "left running";
    ::kill(tool, SIGKILL);
}

}  // namespace
}  // namespace kettlemoor
