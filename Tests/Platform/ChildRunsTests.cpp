#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ChildRuns.hpp"
#include "Platform/ChildSpawn.hpp"
#include "Platform/StopOnSignals.hpp"
#include "Support/TempFolder.hpp"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Alive and not a zombie.
bool running(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// How the child ended, waiting up to `limit` for it; none while it still runs.
std::optional<int> endOf(pid_t pid, std::chrono::milliseconds limit = 60s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

// The processes of the watcher over the group led by `leader`.
std::vector<pid_t> watchersOf(pid_t leader) {
    const std::string tail = std::string("group-watch") + '\0' + std::to_string(leader) + '\0';
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "cmdline");
        const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (line.ends_with(tail)) found.push_back(std::stoi(name));
    }
    return found;
}

bool goneSoon(pid_t pid) {
    for (int i = 0; i < 3000 && running(pid); ++i) std::this_thread::sleep_for(20ms);
    return !running(pid);
}

// A shell leading a group of its own with a sleeping child of its own, as the AI programs start
// helpers: the group is the leader and the grandchild.
struct Group {
    pid_t leader = -1;
    pid_t grandchild = -1;

    explicit Group(bool endsWithParent = false) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        ChildSpawn::Plan plan;
        plan.argv = {"/bin/sh", "-c", "sleep 60 & echo $!; wait"};
        plan.output = ends[1];
        plan.ownGroup = true;
        plan.endsWithParent = endsWithParent;
        leader = ChildSpawn::start(plan).value_or(-1);
        ::close(ends[1]);
        char line[32] = {};
        std::size_t got = 0;
        while (got < sizeof line - 1) {
            const ssize_t n = ::read(ends[0], line + got, 1);
            if (n <= 0 || line[got] == '\n') break;
            ++got;
        }
        ::close(ends[0]);
        grandchild = got ? std::stoi(std::string(line, got)) : -1;
    }
    ~Group() {
        if (leader <= 0 || ended) return;
        ::kill(-leader, SIGKILL);
        endOf(leader);
    }

    // How the leader ended, reaped once.
    std::optional<int> end() {
        const auto status = endOf(leader);
        ended = status.has_value();
        return status;
    }

private:
    bool ended = false;
};

class ChildRunsTest : public testing::Test {
protected:
    void SetUp() override { ChildRuns::resetForTesting(); }
    void TearDown() override { ChildRuns::resetForTesting(); }
};

// The end's last resort reaches every process of each listed group, grandchildren too, and every
// listed folder; what is no longer listed is left alone.
TEST_F(ChildRunsTest, AnEndThatGivesUpKillsTheListedGroupsAndRemovesTheListedFolders) {
    const testsupport::TempFolder base("child-runs");
    Group listed, released;
    ASSERT_GT(listed.grandchild, 0);
    ASSERT_GT(released.grandchild, 0);
    const auto folder = base.path() / "kettlemoor-ask-1";
    const auto kept = base.path() / "kept";
    for (const auto& path : {folder, kept}) {
        std::filesystem::create_directories(path / "inner");
        std::ofstream(path / "inner" / "token") << "secret";
    }
    const auto group = ChildRuns::group(listed.leader);
    const auto work = ChildRuns::folder(folder);
    {
        const auto gone = ChildRuns::group(released.leader);
        const auto left = ChildRuns::folder(kept);
    }

    ChildRuns::abandon();
    const auto status = listed.end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    EXPECT_TRUE(goneSoon(listed.grandchild));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(running(released.leader));
    EXPECT_TRUE(running(released.grandchild));
    EXPECT_TRUE(std::filesystem::exists(kept / "inner" / "token"));
}

TEST_F(ChildRunsTest, TheEndsTokenIsTrippedOnceForEveryRun) {
    const auto before = ChildRuns::ending();
    EXPECT_FALSE(before.stop_requested());
    ChildRuns::stopAll();
    EXPECT_TRUE(before.stop_requested());
    EXPECT_TRUE(ChildRuns::ending().stop_requested()) << "a run that starts after the end sees it at once";
}

// The parent-death signal is the backstop for a program that goes without stopping its child:
// it follows the thread that started the child, which a run never leaves before its child ends.
TEST_F(ChildRunsTest, AChildThatEndsWithItsParentGetsSIGTERMWhenItsStarterGoes) {
    for (const bool endsWithParent : {true, false}) {
        pid_t child = -1;
        ChildSpawn::Plan plan;
        plan.argv = {"/bin/sleep", "60"};
        plan.endsWithParent = endsWithParent;
        std::thread([&] { child = ChildSpawn::start(plan).value_or(-1); }).join();
        ASSERT_GT(child, 0);
        if (endsWithParent) {
            const auto status = endOf(child);
            ASSERT_TRUE(status);
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
        } else {
            // short wait: a signal would have come as the starting thread ended, which it has
            EXPECT_FALSE(endOf(child, 300ms)) << "a child meant to outlive its starter lives on";
            ::kill(child, SIGKILL);
            endOf(child);
        }
    }
}

// A program killed with SIGKILL runs no code of its own: the watcher of each group it listed ends
// the whole group, the AI program's helpers too, which the parent-death signal never reaches. A
// group the program let go before it died is no longer its to end.
TEST_F(ChildRunsTest, AGroupListedWhenItsProgramIsKilledGoesWithItWhollyAndOneLetGoStays) {
    for (const bool listed : {true, false}) {
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        // A stand-in for the program: it starts a group as the runs do and is killed meanwhile.
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            const Group group(true);
            auto entry = ChildRuns::group(group.leader);
            if (!listed) entry.release();
            const pid_t pids[2] = {group.leader, group.grandchild};
            [[maybe_unused]] const ssize_t written = ::write(report[1], pids, sizeof pids);
            for (;;) ::pause();
        }
        ::close(report[1]);
        pid_t pids[2] = {-1, -1};
        const ssize_t got = ::read(report[0], pids, sizeof pids);
        ::close(report[0]);
        ::kill(program, SIGKILL);
        ASSERT_TRUE(endOf(program));
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof pids));
        const auto [leader, grandchild] = pids;
        ASSERT_GT(leader, 0);
        ASSERT_GT(grandchild, 0);
        if (listed) {
            EXPECT_TRUE(goneSoon(leader));
            EXPECT_TRUE(goneSoon(grandchild)) << "the AI program's helper lives on";
        } else {
            // The leader goes by its parent-death signal alone; its helper stays in the group.
            EXPECT_TRUE(goneSoon(leader));
            for (const pid_t watcher : watchersOf(leader)) EXPECT_TRUE(goneSoon(watcher));
            EXPECT_TRUE(running(grandchild));
            ::kill(grandchild, SIGKILL);
        }
    }
}

// A command-line mode's child runs stop on each of the three signals, and the mode's status then
// tells which one came; without a signal the mode keeps its own status and the signals their way.
TEST_F(ChildRunsTest, TheStopSignalsOfACommandLineModeStopItsChildRuns) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ChildRuns::resetForTesting();
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        {
            const StopOnSignals stopping;
            const auto ending = ChildRuns::ending();
            ::kill(::getpid(), signal);
            for (int i = 0; i < 6000 && !ending.stop_requested(); ++i) std::this_thread::sleep_for(10ms);
            EXPECT_TRUE(ending.stop_requested()) << strsignal(signal);
            EXPECT_EQ(stopping.caught(), signal);
            EXPECT_EQ(stopping.status(0), 128 + signal);
        }
        struct sigaction after {};
        ::sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << strsignal(signal);
    }
    ChildRuns::resetForTesting();
    const StopOnSignals quiet;
    EXPECT_EQ(quiet.status(3), 3);
    EXPECT_FALSE(ChildRuns::ending().stop_requested());
}

// Under nohup the hang-up is ignored from the start: it stays ignored while the mode runs and
// after it, and the other two signals still stop the mode.
TEST_F(ChildRunsTest, ASignalIgnoredAtTheStartStaysIgnoredByACommandLineMode) {
    ChildRuns::resetForTesting();
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGHUP, &ignored, &before);
    {
        const StopOnSignals stopping;
        const auto ending = ChildRuns::ending();
        ::kill(::getpid(), SIGHUP);  // an ignored signal is dropped at once, before the next one
        ::kill(::getpid(), SIGTERM);
        for (int i = 0; i < 6000 && !ending.stop_requested(); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(ending.stop_requested());
        EXPECT_EQ(stopping.caught(), SIGTERM) << "the hang-up was taken";
    }
    struct sigaction after {};
    ::sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ChildRuns::resetForTesting();
}

}  // namespace
}  // namespace platform
