/*
 * Runs cleaning plans through CleaningRun::run against real child processes and throwaway home
 * folders, while lambdas in a CleaningRun::Machine stand in for the running apps. A test builds a
 * CleanPlan, takes quietMachine as it is or replaces the callbacks it needs, and then compares the
 * CleanerResult with what is left on disk or still running. Children have to settle first: their
 * program must be loaded before candidate reads its path, and a trap must be set before the run
 * signals. Sizes are read before the run, because afterwards the files are gone.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Clean/CleaningRun.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Platform/ChildSpawn.hpp"

namespace kettlemoor {
namespace {

using Kind = CleanTarget::Kind;
namespace fs = std::filesystem;

// A child of the test, killed and reaped when the test ends.
class Child {
public:
    // Returns once the child runs its own program, so that a candidate taken right afterwards
    // carries that program's path and not the test's.
    explicit Child(std::vector<std::string> argv) {
        platform::ChildSpawn::Plan plan;
        plan.argv = std::move(argv);
        pid_ = platform::ChildSpawn::start(plan).value_or(-1);
        // Until the program has replaced the test's image, its executable is still ours.
        for (int i = 0; i < 12000 && Processes::executablePath(pid_) == Processes::executablePath(::getpid()); ++i) {
            // 12000 rounds of 5 ms limit the wait to about a minute.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A child that alive() has already reaped is left alone, because its pid may by then belong to
    // another process.
    ~Child() {
        if (reaped_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // One object owns one process. A copy would kill and reap the same pid a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Describes the child as it is now, with pid, start time and path that all match. Tests change
    // a single field of the result to get a candidate that no longer fits its process.
    RunawayCandidate candidate(std::string name) const {
        RunawayCandidate c;
        c.pid = pid_;
        // The start time tells this process from a later one that was given the same pid.
        c.start = RunawayTracker::row(pid_).value_or(ProcRow{}).start;
        c.path = Processes::executablePath(pid_).value_or("");
        c.name = std::move(name);
        return c;
    }
    // Waits, at most a minute, until the process has set SIGTERM aside (a shell's trap '' TERM)
    // before it is signalled; answers whether it has.
    bool ignoringTerm() const {
        for (int i = 0; i < 3000; ++i) {
            // The file is opened afresh in each round, because its text shows the state at the
            // time of reading.
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            for (std::string line; std::getline(status, line);) {
                // SigIgn is a hexadecimal mask in which bit n-1 stands for signal n. SIGTERM is
                // 15, so bit 14 is tested: a mask of 0000000000004000 shifted right by 14 gives 1.
                // substr(7) drops the label, and stoull skips the blank after it.
                if (line.rfind("SigIgn:", 0) == 0 && ((std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Running, not ended and waiting to be reaped.
    bool alive() {
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended. That
        // call also reaps it, so the result is remembered and the pid is not asked about again.
        if (!reaped_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
        return !reaped_;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

CleanerFiles::Facts facts(std::vector<std::string> runningIDs) {
    CleanerFiles::Facts facts;
    facts.runningIDs = std::move(runningIDs);
    facts.now = testing::wallNow();
    return facts;
}

CleaningRun::Machine quietMachine() {
    CleaningRun::Machine machine;
    machine.askToQuit = [](const CleanerApp&) { return std::optional<ProcKey>(); };
    machine.hasQuit = [](const ProcKey&) { return true; };
    machine.facts = [] { return facts({}); };
    machine.wait = 0.6;
    machine.poll = 0.05;
    return machine;
}

CleanerApp app(std::int32_t pid, std::string name) {
    CleanerApp a;
    a.pid = pid;
    // Built before name is moved from on the next line; the other way round the ID would lose its
    // last part.
    a.bundleID = "org.example." + name;
    a.name = std::move(name);
    return a;
}

TEST(CleaningRun, SignalsOnlyVerifiedRunawaysOnceAndNamesWhatDidNotStop) {
    Child sleeper({"/bin/sleep", "30"});
    // The loop of short sleeps keeps the shell itself alive for as long as the test needs it.
    Child stubborn({"/bin/sh", "-c", "trap '' TERM; while :; do sleep 0.05; done"});
    // Without this wait SIGTERM could arrive before the trap is set, and the shell would be
    // counted as stopped.
    ASSERT_TRUE(stubborn.ignoringTerm());
    Child reused({"/bin/sleep", "30"});
    Child other({"/bin/sleep", "30"});

    CleanerModel::CleanPlan plan;
    // These pids are keys for the lambdas below, which decide by pid or name how each app behaves.
    plan.apps = {app(101, "Quits"), app(102, "Dialog"), app(103, "Gone")};
    auto laterStart = reused.candidate("reused");
    laterStart.start += 1;  // the pid now names a process that started at another time
    auto otherPath = other.candidate("other");
    // Pid and start time still match here, so the path alone has to rule this candidate out.
    otherPath.path = "/usr/bin/somethingelse";
    auto init = sleeper.candidate("init");
    // Pid 1 and the test's own pid are paired with the sleeper's start time and path. Both must be
    // skipped; a SIGTERM to self would end the test program.
    init.pid = 1;
    auto self = sleeper.candidate("self");
    self.pid = ::getpid();
    plan.runaways = {sleeper.candidate("sleeper"), laterStart, stubborn.candidate("stubborn"), otherPath, init, self};

    auto machine = quietMachine();
    int polls = 0;
    // No key means that the app could not be asked, which puts it among the skipped. The other two
    // get a key, and hasQuit is later asked about that key.
    machine.askToQuit = [](const CleanerApp& a) {
        return a.name == "Gone" ? std::nullopt : std::optional<ProcKey>(ProcKey{a.pid, 1});
    };
    // The pid is compared first, so polls counts just the questions about 101. It answers no the
    // first time and yes the second, while 102 stays open until the wait is over.
    machine.hasQuit = [&](const ProcKey& key) { return key.pid == 101 && ++polls > 1; };
    const auto started = std::chrono::steady_clock::now();
    const CleanerResult result = CleaningRun::run(plan, machine);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(result.quit, std::vector<std::string>{"Quits"});
    EXPECT_EQ(result.asked, std::vector<std::string>{"Dialog"}) << "an app that asks to save stays open";
    // The skipped app comes first, then the runaways in the order of the plan.
    EXPECT_EQ(result.skipped, (std::vector<std::string>{"Gone", "reused", "other", "init", "self"}));
    EXPECT_EQ(result.stopped, std::vector<std::string>{"sleeper"});
    EXPECT_EQ(result.stubborn, std::vector<std::string>{"stubborn"});
    EXPECT_GE(took.count(), machine.wait) << "the wait lasts while something is still running";
    EXPECT_FALSE(sleeper.alive());
    // SIGKILL cannot be ignored, so a shell that still runs shows that SIGTERM was all it got.
    EXPECT_TRUE(stubborn.alive()) << "no stronger signal follows";
    EXPECT_TRUE(reused.alive());
    EXPECT_TRUE(other.alive());
}

TEST(CleaningRun, WithNothingPickedItAsksNothingAndDoesNotWait) {
    auto machine = quietMachine();
    // A run that waited, or slept one poll, would not come back within the test's time.
    machine.wait = 1e6;
    machine.poll = 1e6;
    bool asked = false;
    machine.askToQuit = [&](const CleanerApp&) {
        asked = true;
        return std::optional<ProcKey>();
    };
    const CleanerResult result = CleaningRun::run({}, machine);
    EXPECT_FALSE(asked);
    // A default result has empty lists and nothing freed, so one comparison covers them together.
    EXPECT_EQ(result, CleanerResult{});
}

TEST(CleaningRun, DeletesOnlyRecheckedFilesInsideTheirRootsAndEmptiesTheTrash) {
    testing::FakeHome home;
    const std::string h = home.path();
    home.write(".local/state/app/old.log", std::string(9000, 'l'));
    home.write(".local/state/Kettlemoor/own.log", "the program's own");
    home.write(".cache/org.gone.App/blob", std::string(9000, 'c'));
    home.write(".cache/org.back.App/blob", "its app runs again");
    home.write(".cache/pip/http/x", "blocked");
    // Named by the caches group below although it lies outside that group's root, and also the
    // target of the link in the cache.
    home.write("outside/precious", "never");
    home.link(h + "/outside", ".cache/org.link.App");
    home.write(".local/share/Trash/files/photo.jpg", std::string(9000, 't'));
    home.write(".local/share/Trash/info/photo.jpg.trashinfo", "[Trash Info]\n");
    // Empty, so it adds nothing to the expected total although it is deleted with the rest.
    home.write(".local/share/Trash/directorysizes", "");
    // Has to be called before the run. It dereferences the status, so the path must exist.
    const auto bytes = [&](const char* relative) { return SafePath::allocated(*SafePath::status(h + "/" + relative)); };
    // Lists files and the link but no folders: org.gone.App is removed as a whole, yet its own
    // blocks are not part of freed.
    const std::uint64_t expected = bytes(".local/state/app/old.log") + bytes(".cache/org.gone.App/blob") +
                                   bytes(".cache/org.link.App") +
                                   bytes(".local/share/Trash/files/photo.jpg") +
                                   bytes(".local/share/Trash/info/photo.jpg.trashinfo");

    const auto group = [](Kind kind, std::string root, std::vector<std::string> paths) {
        CleanTarget t;
        t.kind = kind;
        t.root = std::move(root);
        t.paths = std::move(paths);
        return t;
    };
    CleanerModel::CleanPlan plan;
    auto blocked = group(Kind::pipCache, h + "/.cache/pip", {h + "/.cache/pip/http"});
    // The paths of this group lie inside their root, so the reason set here is what keeps them.
    blocked.blocked = "pip 실행 중이라 이번엔 건너뛰어요";
    plan.files = {
        group(Kind::logs, h + "/.local/state", {h + "/.local/state/app/old.log", h + "/.local/state/Kettlemoor/own.log"}),
        group(Kind::caches, h + "/.cache",
              {h + "/.cache/org.gone.App", h + "/.cache/org.back.App", h + "/.cache/org.link.App", h + "/outside"}),
        blocked,
        group(Kind::trash, h + "/.local/share/Trash", {h + "/.local/share/Trash"}),
    };
    auto machine = quietMachine();
    // The plan still lists org.back.App. The facts asked for during the run name it as running,
    // and they win over the plan.
    machine.facts = [] { return facts({"org.back.App"}); };
    // own.log is inside the logs root and listed in the plan, so keep is what protects it.
    machine.keep = {h + "/.local/state/Kettlemoor"};
    const CleanerResult result = CleaningRun::run(plan, machine);

    EXPECT_EQ(result.freed, expected);
    EXPECT_TRUE(result.trashEmptied);
    EXPECT_FALSE(fs::exists(h + "/.local/state/app/old.log"));
    EXPECT_FALSE(fs::exists(h + "/.cache/org.gone.App"));
    EXPECT_FALSE(fs::is_symlink(h + "/.cache/org.link.App")) << "a link is removed as a link";
    for (const char* kept : {".local/state/Kettlemoor/own.log", ".cache/org.back.App/blob", ".cache/pip/http/x",
                             "outside/precious", ".local/share/Trash/files", ".local/share/Trash/info"}) {
        EXPECT_TRUE(fs::exists(h + "/" + kept)) << kept;
    }
    EXPECT_TRUE(fs::is_empty(h + "/.local/share/Trash/files"));
    EXPECT_FALSE(fs::exists(h + "/.local/share/Trash/directorysizes"));
}

// A Trash that is half usable: files is a link and must stay untouched, while info is a real
// folder and is still emptied.
TEST(CleaningRun, ATrashThatCannotBeEmptiedIsReportedAndOnlyWhatWentIsCounted) {
    testing::FakeHome home;
    const std::string h = home.path();
    home.write("elsewhere/keep", "not the Trash");
    home.link(h + "/elsewhere", ".local/share/Trash/files");
    home.write(".local/share/Trash/info/keep.trashinfo", std::string(9000, 'i'));
    const auto infoBytes = SafePath::allocated(*SafePath::status(h + "/.local/share/Trash/info/keep.trashinfo"));

    CleanTarget trash;
    trash.kind = Kind::trash;
    // No paths are set, and info is cleared all the same, so the root is enough to tell which
    // Trash is meant.
    trash.root = h + "/.local/share/Trash";
    CleanerModel::CleanPlan plan;
    plan.files = {trash};
    const CleanerResult result = CleaningRun::run(plan, quietMachine());

    EXPECT_FALSE(result.trashEmptied);
    EXPECT_EQ(result.freed, infoBytes);
    EXPECT_TRUE(fs::exists(h + "/elsewhere/keep")) << "a Trash folder that is a link is never followed";
}

}  // namespace
}  // namespace kettlemoor
