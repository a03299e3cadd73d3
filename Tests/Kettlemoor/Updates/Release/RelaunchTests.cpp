#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"
#include "Kettlemoor/Updates/Release/Relaunch.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// The relaunched program starts once the process that asked has ended, with the test run's
// options, each one argument whatever its characters.
TEST(RelaunchAfterExit, StartsTheProgramWithTheTestRunsOptionsOnceThisProcessHasEnded) {
    testsupport::TempFolder folder("relaunch-test");
    ASSERT_FALSE(folder.path().empty());
    const fs::path program = folder.path() / "program";
    const fs::path seen = folder.path() / "seen";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >\"" << seen.string() << ".part\"\n"
                           << "mv \"" << seen.string() << ".part\" \"" << seen.string() << "\"\n";
    fs::permissions(program, fs::perms::owner_all);

    const pid_t asking = ::fork();
    ASSERT_GE(asking, 0);
    if (asking == 0) {
        RelaunchArguments::keep(Arguments({"Kettlemoor", "--qa-defaults", "qa; rm -rf \"x\" $HOME", "--qa-drift-block", "10"}));
        const bool started = relaunchAfterExit(program);
        ::usleep(300'000);  // the program must not start while this process runs
        std::ifstream early(seen);
        ::_exit(!started ? 2 : early.good() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(asking, &status, 0), asking);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not started, 3: started before the asking process ended";
    for (int i = 0; i < 1200 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readAll(seen), "[--qa-defaults][qa; rm -rf \"x\" $HOME][--qa-drift-block][10]");
}
