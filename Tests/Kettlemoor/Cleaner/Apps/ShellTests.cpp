#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Kettlemoor/Cleaner/Apps/Shell.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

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
    EXPECT_EQ(result, (Shell::Result{-1, ""}));
    EXPECT_GE(took, 0.5);
    EXPECT_LT(took, 10) << "the loop never ends by itself; a loaded machine may be slow to reap";
    for (int i = 0; i < 40 && !std::filesystem::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(mark)) << "the tool got SIGTERM";
}

TEST(Shell, AToolThatIgnoresTheRequestCostsTheGraceAndIsLeftRunning) {
    const auto began = std::chrono::steady_clock::now();
    const auto result = Shell::run({"/bin/sh", "-c", "trap '' TERM; sleep 20"}, 0.2);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.status, -1);
    EXPECT_GE(took, 2.2);
    EXPECT_LT(took, 12) << "not waiting for the sleep";
}

}  // namespace
}  // namespace kettlemoor
