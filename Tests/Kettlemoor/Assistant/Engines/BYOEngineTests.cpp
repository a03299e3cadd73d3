/*
 * Runs BYOEngine on small shell scripts that take the place of the AI programs. The scripts leave
 * files behind, such as their arguments, a start mark or a process id, and the tests read these to
 * learn what was started and how. The last test also covers the end of a running program: its
 * helper process and its work folder have to disappear with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "Kettlemoor/AIDraw/FakePrograms.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Platform/ChildRuns.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) read.push_back(line);
    return read;
}

TEST(BYOEngine, WithoutToolsClaudeCodeRunsWithNoToolAndNoToolServer) {
    const test::FakePrograms fakes;
    const auto argsFile = fakes.folder() / "args";
    // Writes each argument on its own line in brackets, so that an empty one is still visible as
    // []. The file is overwritten on each run and thus describes the latest one.
    const auto claude = fakes.script("claude", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                                                   argsFile.string() + "'\necho '1: 집중'\n");
    BYOEngine engine(BYOProvider::claude, BYOSettings::Method::cli, "model");
    engine.program = claude.string();
    engine.withoutTools = true;
    const ChatReply reply = engine.reply("system", "prompt");
    ASSERT_TRUE(std::holds_alternative<std::string>(reply));
    EXPECT_EQ(std::get<std::string>(reply), "1: 집중");
    // Gives the argument that follows a flag, brackets included, or "absent" if the flag is
    // missing or comes last. It reads the file anew on each call, which is why it also serves the
    // second run.
    const auto after = [&](const std::string& flag) {
        const auto args = lines(argsFile);
        const auto found = std::find(args.begin(), args.end(), "[" + flag + "]");
        return found == args.end() || found + 1 == args.end() ? std::string("absent") : *(found + 1);
    };
    EXPECT_EQ(after("--tools"), "[]");
    EXPECT_EQ(after("--mcp-config"), R"([{"mcpServers":{}}])");
    const auto args = lines(argsFile);
    EXPECT_NE(std::find(args.begin(), args.end(), "[--strict-mcp-config]"), args.end());

    engine.withoutTools = false;
    engine.reply("system", "prompt");
    EXPECT_EQ(after("--tools"), "absent") << "the chat's own questions keep the program as it is";
}

// An error alone would not prove that nothing ran, so the script creates a file as its first step,
// and that file must not exist afterwards.
TEST(BYOEngine, WithoutToolsTheOtherProgramsAreNotRunAtAll) {
    const test::FakePrograms fakes;
    const auto ran = fakes.folder() / "ran";
    const auto program = fakes.script("ai", "touch '" + ran.string() + "'\necho answer\n");
    for (const auto provider : {BYOProvider::chatgpt, BYOProvider::gemini}) {
        BYOEngine engine(provider, BYOSettings::Method::cli, "model");
        engine.program = program.string();
        engine.withoutTools = true;
        EXPECT_TRUE(std::holds_alternative<ChatError>(engine.reply("system", "prompt"))) << displayName(provider);
    }
    EXPECT_FALSE(std::filesystem::exists(ran));
}

// The chat's own AI program goes with the program's end, whatever it started, and so does the
// private folder it worked in.
TEST(BYOEngine, TheOwnProgramAndItsWorkFolderGoWithTheProgramsEnd) {
    platform::ChildRuns::resetForTesting();
    const test::FakePrograms fakes;
    const auto temporary = fakes.folder() / "tmp";
    std::filesystem::create_directories(temporary);
    const auto marker = fakes.folder() / "helper.pid";
    // Reads its question, then waits on a helper of its own; the helper's pid is written whole.
    const auto claude = fakes.script("claude", "cat >/dev/null\nsleep 60 &\necho $! > '" + marker.string() +
                                                   ".part'\nmv '" + marker.string() + ".part' '" + marker.string() +
                                                   "'\nwait\n");
    BYOEngine engine(BYOProvider::claude, BYOSettings::Method::cli, "model");
    engine.program = claude.string();
    engine.timeout = 60;
    std::optional<ChatReply> reply;
    bool started = false, folderWhileRunning = false;
    {
        // Set before the thread starts and kept until it has joined, so the engine sees this
        // folder for its whole run and the environment does not change under it.
        const testsupport::ScopedVariable tmpdir("TMPDIR", temporary.c_str());
        std::thread asking([&] { reply = engine.reply("system", "prompt"); });
        // Waits up to 3000 times 20 ms, about a minute, and stops as soon as the marker appears.
        for (int i = 0; i < 3000 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Only noted here and asserted after the join: a failing ASSERT would return at once and
        // destroy a thread that is still joinable, which ends the whole test process.
        started = std::filesystem::exists(marker);
        folderWhileRunning = !std::filesystem::is_empty(temporary);
        platform::ChildRuns::stopAll();
        // The reply is written by the other thread and may be read only after this.
        asking.join();
    }
    platform::ChildRuns::resetForTesting();
    ASSERT_TRUE(started) << "the stand-in never ran";
    EXPECT_TRUE(folderWhileRunning) << "the work folder lies in TMPDIR while the program runs";
    ASSERT_TRUE(reply);
    EXPECT_TRUE(std::holds_alternative<ChatError>(*reply));
    const pid_t helper = std::stoi(test::readFile(marker));
    // Alive and not a zombie: an orphan waits for whoever adopts it to reap it.
    const auto running = [helper] {
        // The line has the form "123 (sleep) S 1 ...", with the state letter two places after the
        // closing bracket. The search runs from the end because the name itself may contain
        // brackets. Text without a bracket counts as no longer running.
        const auto stat = test::readFile("/proc/" + std::to_string(helper) + "/stat");
        const auto close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
    };
    for (int i = 0; i < 3000 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running()) << "the program's helper lives on";
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "a work folder stays in TMPDIR";
}

}  // namespace
}  // namespace kettlemoor
