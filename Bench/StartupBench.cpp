// Program start to the main loop: the time from spawning Kettlemoor until it has installed its
// termination handler, which it does right before entering the event loop. The baseline spawns
// /bin/true, so the ratio shows what our own start adds to a bare process start.
#include <benchmark/benchmark.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Times process starts by polling the kernel's view of the child instead of having the child
// report back. Each round spawns the program, rereads its /proc status until SIGTERM shows as
// caught, then ends and reaps it with the clock paused. The baseline shares the spawn helper but
// times the child through to its exit.
extern char** environ;

namespace {

// Gives -1 when the spawn fails; otherwise the caller owns the child and must reap it with
// waitpid.
pid_t spawn(const char* path, char* const argv[], char* const envp[]) {
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, envp) != 0) return -1;
    return pid;
}

// A status file that cannot be opened or has no SigCgt line counts as not caught.
bool catchesSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // The mask is hexadecimal, with signal n at bit n - 1: SIGTERM is 15, so 4000 shifted
            // right by 14 gives 1.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1ULL;
        }
    }
    return false;
}

void StartToMainLoop(benchmark::State& state) {
    const std::string home = "/tmp/kettlemoor-startup-bench";
    std::string config = "XDG_CONFIG_HOME=" + home + "/config", data = "XDG_DATA_HOME=" + home + "/data",
                runtime = "XDG_RUNTIME_DIR=" + home, platform = "QT_QPA_PLATFORM=offscreen",
                display = "DISPLAY=:bench";
    ::mkdir(home.c_str(), 0700);
    // These entries point into the strings above, which must outlive every spawn; the child
    // inherits no other variables.
    char* envp[] = {config.data(), data.data(), runtime.data(), platform.data(), display.data(), nullptr};
    char program[] = BW_KETTLEMOOR_PATH;
    char* argv[] = {program, nullptr};
    for (auto _ : state) {
        const pid_t pid = spawn(program, argv, envp);
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        bool exited = false;
        while (!catchesSigterm(pid)) {
            // Without this check, a child that died early would never show the handler and the
            // loop would not end.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
        }
        state.PauseTiming();
        // A child that has exited was already reaped above, so its pid must not be signalled or
        // waited for again.
        if (!exited) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        state.ResumeTiming();
        if (exited) {
            state.SkipWithError("the program ended before its main loop");
            return;
        }
    }
}

void BareProcessStart(benchmark::State& state) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    for (auto _ : state) {
        const pid_t pid = spawn(program, argv, environ);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

BENCHMARK(BareProcessStart)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToMainLoop)->Unit(benchmark::kMillisecond)->Iterations(20);
