#include <gtest/gtest.h>

#include <fstream>

#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateSwap.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

struct Trees {
    updatetest::TempFolder folder;
    ProgramBundle installed{updatetest::installProgram(folder.path() / "prefix", "app.id", "1", "old")};
    ProgramBundle staged{updatetest::installProgram(folder.path() / "staging/NubbinCursor.app", "app.id", "2", "new")};

    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& folder : {installed.root / "bin", installed.root / "share"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().filename().string().starts_with('.')) names.push_back(entry.path().string());
            }
        }
        return names;
    }
};

}  // namespace

TEST(SelfUpdateSwap, PutsBothPartsInPlaceAndLeavesNothingBeside) {
    Trees trees;
    swapIn(trees.staged, trees.installed);
    EXPECT_EQ(updatetest::readAll(trees.installed.executable()), "new");
    EXPECT_EQ(trees.installed.build(), 2);
    EXPECT_TRUE(trees.leftovers().empty());
}

TEST(SelfUpdateSwap, AFailureAtAnyRenameLeavesTheInstalledProgramWhole) {
    // Renames in order: old program aside, new program in, old resources aside, new resources in.
    for (int failing = 0; failing < 4; ++failing) {
        Trees trees;
        int count = 0;
        const RenameStep rename = [&](const fs::path& from, const fs::path& to) {
            if (count++ == failing) throw fs::filesystem_error("injected", from, to, std::make_error_code(std::errc::io_error));
            fs::rename(from, to);
        };
        EXPECT_THROW(swapIn(trees.staged, trees.installed, rename), fs::filesystem_error) << "step " << failing;
        EXPECT_EQ(updatetest::readAll(trees.installed.executable()), "old") << "step " << failing;
        EXPECT_EQ(trees.installed.build(), 1) << "step " << failing;
        EXPECT_TRUE(trees.leftovers().empty()) << "step " << failing;
    }
}

TEST(SelfUpdateSwap, AMissingStagedPartChangesNothing) {
    Trees trees;
    fs::remove_all(trees.staged.resources());
    EXPECT_THROW(swapIn(trees.staged, trees.installed), fs::filesystem_error);
    EXPECT_EQ(updatetest::readAll(trees.installed.executable()), "old");
    EXPECT_EQ(trees.installed.build(), 1);
    EXPECT_TRUE(trees.leftovers().empty());
}

TEST(SelfUpdateSwap, TheStagedModulesReplaceTheInstalledOnesOrComeWhereThereWereNone) {
    for (const bool installedHasModules : {true, false}) {
        Trees trees;
        auto put = [](const fs::path& folder, const std::string& text) {
            fs::create_directories(folder);
            std::ofstream(folder / "kettlemoor-browser.so") << text;
        };
        put(trees.staged.modules(), "new module");
        if (installedHasModules) put(trees.installed.modules(), "old module");
        swapIn(trees.staged, trees.installed);
        EXPECT_EQ(updatetest::readAll(trees.installed.modules() / "kettlemoor-browser.so"), "new module")
            << "installed had modules: " << installedHasModules;
        EXPECT_EQ(updatetest::readAll(trees.installed.executable()), "new");
        for (const auto& entry : fs::directory_iterator(trees.installed.root / "lib"))
            EXPECT_FALSE(entry.path().filename().string().starts_with('.')) << entry.path();
    }
}
