#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Kettlemoor/AIDraw/FakePrograms.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"

namespace kettlemoor {
namespace {

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) read.push_back(line);
    return read;
}

TEST(BYOEngine, WithoutToolsClaudeCodeRunsWithNoToolAndNoToolServer) {
    const test::FakePrograms fakes;
    const auto argsFile = fakes.folder() / "args";
    const auto claude = fakes.script("claude", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                                                   argsFile.string() + "'\necho '1: 집중'\n");
    BYOEngine engine(BYOProvider::claude, BYOSettings::Method::cli, "model");
    engine.program = claude.string();
    engine.withoutTools = true;
    const ChatReply reply = engine.reply("system", "prompt");
    ASSERT_TRUE(std::holds_alternative<std::string>(reply));
    EXPECT_EQ(std::get<std::string>(reply), "1: 집중");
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

}  // namespace
}  // namespace kettlemoor
