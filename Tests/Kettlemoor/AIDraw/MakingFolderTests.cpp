#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "Kettlemoor/AIDraw/MakingFolder.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Every file below folder by its path inside it, with what it holds; links as "-> target".
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            found[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    return found;
}

// What lies beside the folder apart from itself.
std::vector<std::string> beside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.parent_path())) {
        if (entry.path().filename() != folder.filename()) names.push_back(entry.path().filename().string());
    }
    return names;
}

// A folder holding an earlier result and a file of the user's, in a folder of its own.
struct EarlierResult {
    testsupport::TempFolder root{"bw-making"};
    fs::path folder = root.path() / "out";
    EarlierResult() {
        write(folder / "sheet.png", "old sheet");
        write(folder / "cutout-rest.png", "old rest");
        write(folder / "notes" / "mine.txt", "the user's");
        fs::create_symlink("sheet.png", folder / "latest");
    }
};

}  // namespace

TEST(MakingFolder, ACommitPutsTheNewFilesInPlaceAndKeepsTheOthers) {
    EarlierResult earlier;
    MakingFolder making(earlier.folder);
    ASSERT_NE(making.path(), earlier.folder);
    write(making.path() / "sheet.png", "new sheet");
    write(making.path() / "cutout-normal.png", "new normal");
    EXPECT_EQ(contents(earlier.folder).at("sheet.png"), "old sheet") << "the folder changed before the commit";

    struct stat before {};
    ASSERT_EQ(::stat(earlier.folder.c_str(), &before), 0);

    making.commit();
    struct stat after {};
    ASSERT_EQ(::stat(earlier.folder.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the folder was replaced: a shell in it is left in a removed one";
    EXPECT_EQ(contents(earlier.folder), (std::map<std::string, std::string>{
                                            {"sheet.png", "new sheet"},
                                            {"cutout-normal.png", "new normal"},
                                            {"cutout-rest.png", "old rest"},
                                            {"notes/mine.txt", "the user's"},
                                            {"latest", "-> sheet.png"},
                                        }));
    EXPECT_TRUE(beside(earlier.folder).empty()) << "the staging folder and the old contents went";
}

// An end before the commit leaves the folder as it was: the run's own end removes its staging
// folder; a kill leaves it, and the next run removes it, but not that of a run still at work.
TEST(MakingFolder, AnEndBeforeTheCommitLeavesTheFolderAsItWas) {
    EarlierResult earlier;
    const auto before = contents(earlier.folder);
    {
        MakingFolder making(earlier.folder);
        write(making.path() / "sheet.png", "half a sheet");
    }
    EXPECT_EQ(contents(earlier.folder), before);
    EXPECT_TRUE(beside(earlier.folder).empty());

    const fs::path killed = earlier.root.path() / ".out.making-Ab12Cd";
    write(killed / "sheet.png", "half a sheet");
    const auto atWork = std::make_unique<MakingFolder>(earlier.folder);
    EXPECT_FALSE(fs::exists(killed)) << "a killed run's staging folder stays";
    const fs::path other = earlier.root.path() / "outside";
    write(other / "kept.txt", "x");
    fs::create_directory_symlink(other, earlier.root.path() / ".out.making-Ef34Gh");

    EXPECT_EQ(MakingFolder::removeLeftovers(earlier.folder), 0u) << "a run at work keeps its folder";
    EXPECT_TRUE(fs::exists(atWork->path()));
    EXPECT_TRUE(fs::exists(other / "kept.txt")) << "a link is not followed";
    EXPECT_EQ(contents(earlier.folder), before);
}

// Told to end while it stages, a making takes its staging folder away and ends by that signal, as
// it would have ended without one; the folder holds what it held.
TEST(MakingFolder, AnEndingSignalWhileStagingTakesTheStagingFolderAway) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EarlierResult earlier;
        const auto before = contents(earlier.folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(signal, SIG_DFL);
            sigset_t one;
            ::sigemptyset(&one);
            ::sigaddset(&one, signal);
            ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
            MakingFolder making(earlier.folder);
            write(making.path() / "sheet.png", "half a sheet");
            ::kill(::getpid(), signal);
            for (;;) ::pause();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << ::strsignal(signal) << ": status " << status;
        EXPECT_EQ(contents(earlier.folder), before) << ::strsignal(signal);
        EXPECT_TRUE(beside(earlier.folder).empty()) << ::strsignal(signal) << ": the staging folder stayed";
    }
}

// A folder named through a link stays a link; what it leads to takes the result.
TEST(MakingFolder, AFolderNamedThroughALinkKeepsItsLink) {
    EarlierResult earlier;
    const fs::path link = earlier.root.path() / "shortcut";
    fs::create_directory_symlink("out", link);
    MakingFolder making(link);
    write(making.path() / "sheet.png", "new sheet");
    making.commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(earlier.folder).at("sheet.png"), "new sheet");
}
