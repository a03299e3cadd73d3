#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "FakePrograms.hpp"
#include "Kettlemoor/AIDraw/AIProgram.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// A home with programs in some of the folders searched, and folders a PATH may name.
struct Places {
    test::FakePrograms fakes;
    fs::path root = fakes.folder();
    fs::path home = root / "home";

    Places() {
        for (const char* folder : {"first", "second", "plain", "home/.local/bin", "home/.npm-global/bin",
                                   "home/.claude/local", "home/bin"})
            fs::create_directories(root / folder);
        for (const char* program : {"second/claude", "second/codex", "home/.local/bin/claude", "home/.local/bin/gemini",
                                    "home/.npm-global/bin/codex", "home/.claude/local/claude",
                                    "home/.claude/local/codex", "home/bin/gemini"})
            fakes.script(program, "exit 0\n");
        test::writeFile(root / "plain/claude", "not runnable");
        fs::create_directories(root / "first/codex");  // a folder of that name is no program
    }

    std::string at(const std::string& relative) const { return (root / relative).string(); }
    AIProgram::Environment environment(const std::string& path) const {
        return {{"HOME", home.string()}, {"PATH", path}};
    }
};

// The cases expect nothing of the names in the one system folder searched after the PATH.
bool installedHere() {
    for (const char* name : {"claude", "codex", "gemini"})
        if (fs::exists(fs::path("/usr/local/bin") / name)) return true;
    return false;
}

}  // namespace

TEST(AIProgram, SearchesThePathFirstThenTheUsualFolders) {
    if (installedHere()) GTEST_SKIP() << "an AI program is installed in /usr/local/bin";
    const Places places;
    const std::string first = places.at("first"), second = places.at("second"), plain = places.at("plain");
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        // The PATH's folders in order, before the home's folders.
        {"claude", first + ":" + second, places.at("second/claude")},
        {"codex", first + ":" + second, places.at("second/codex")},
        // A file without the right to run and a folder of the name are passed over.
        {"claude", plain + ":" + second, places.at("second/claude")},
        {"codex", first, places.at("home/.npm-global/bin/codex")},
        // Not on the PATH: ~/.local/bin, then ~/.npm-global/bin, then Claude Code's own folder.
        {"claude", plain, places.at("home/.local/bin/claude")},
        {"gemini", first, places.at("home/.local/bin/gemini")},
        // A relative or empty PATH entry says nothing of where a program was installed.
        {"gemini", "home/bin::" + first, places.at("home/.local/bin/gemini")},
        {"gemini", places.at("home/bin"), places.at("home/bin/gemini")},
        // Nowhere searched.
        {"nothing-of-that-name", first + ":" + second, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIProgram::find(c.name, std::nullopt, places.environment(c.path)), c.found) << c.name << " " << c.path;
}

TEST(AIProgram, ClaudeCodesOwnFolderIsSearchedForClaudeCodeOnly) {
    if (installedHere()) GTEST_SKIP() << "an AI program is installed in /usr/local/bin";
    const Places places;
    fs::remove(places.home / ".local/bin/claude");
    fs::remove(places.home / ".npm-global/bin/codex");
    const auto environment = places.environment(places.at("first"));
    EXPECT_EQ(AIProgram::find("claude", std::nullopt, environment), places.at("home/.claude/local/claude"));
    EXPECT_EQ(AIProgram::find("codex", std::nullopt, environment), std::nullopt);
}

TEST(AIProgram, AChosenProgramIsTheOnlyOneTaken) {
    const Places places;
    const auto environment = places.environment(places.at("second"));
    struct Case {
        std::string chosen;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {places.at("home/bin/gemini"), places.at("home/bin/gemini")},
        {places.at("plain/claude"), std::nullopt},
        {places.at("first/codex"), std::nullopt},
        {places.at("missing/claude"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AIProgram::find("claude", c.chosen, environment), c.found) << c.chosen;
    // A relative choice is made whole against the current folder: the programs run elsewhere.
    const auto here = fs::current_path();
    fs::current_path(places.root);
    EXPECT_EQ(AIProgram::find("codex", "second/codex", environment), places.at("second/codex"));
    fs::current_path(here);
}

}  // namespace kettlemoor
