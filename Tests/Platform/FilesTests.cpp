/*
 * Checks where the program's folders land and how its files are written and read, on real files
 * below a temporary root. The fixture points environment variables into that root, and the calls
 * under test then work out their paths from them. The suite in use and the environment belong to
 * the whole process, so teardown puts both back before the next test. Failures are provoked with
 * real obstacles such as a file size limit, links and a fifo, and the old contents or the kind of
 * error are then compared.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Files.hpp"

namespace fs = std::filesystem;
using platform::files::FileError;

namespace {

// A fresh temporary folder, and environment variables put back as they were.
class FilesFixture : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array. The
    // ASSERT ends the setup before root is set if no folder could be made.
    void SetUp() override {
        char name[] = "/tmp/bw-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
    }
    // A variable that was not set before is removed again rather than left empty, because code
    // that reads the environment can tell the two apart.
    void TearDown() override {
        platform::files::useSuite(std::nullopt);
        for (const auto& [variable, value] : saved) {
            if (value) ::setenv(variable.c_str(), value->c_str(), 1);
            else ::unsetenv(variable.c_str());
        }
        fs::remove_all(root);
    }
    // Only the first call for a variable notes its old value. After setting HOME twice, teardown
    // still restores the value from before the test, not the one from the first call.
    void setEnv(const std::string& variable, const std::string& value) {
        if (!saved.count(variable)) {
            const char* old = std::getenv(variable.c_str());
            saved[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(variable.c_str(), value.c_str(), 1);
    }
    static void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The mask drops the file type bits and keeps the permission bits along with setuid, setgid
    // and sticky, so a folder made private compares equal to 0700.
    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path root;
    // Old values by variable name; an empty optional means the variable was not set at all.
    std::map<std::string, std::optional<std::string>> saved;
};

}  // namespace

TEST_F(FilesFixture, ProgramFoldersAreMadePrivateUnderTheXDGBases) {
    setEnv("XDG_DATA_HOME", (root / "data" / "nested").string());
    setEnv("XDG_CONFIG_HOME", (root / "config").string());
    const fs::path data = platform::files::dataFolder();
    const fs::path config = platform::files::configFolder();
    EXPECT_EQ(data, root / "data" / "nested" / "Kettlemoor");
    EXPECT_EQ(config, root / "config" / "Kettlemoor");
    EXPECT_EQ(modeOf(data), 0700u);
    // The missing parent on the way to the base is made by the same call and has to be as private
    // as the last folder.
    EXPECT_EQ(modeOf(root / "data"), 0700u);
    EXPECT_EQ(modeOf(config), 0700u);
    EXPECT_EQ(platform::files::dataFolder(), data);  // a second use finds it
}

TEST_F(FilesFixture, DataFolderFallsBackToHomeWhenTheBaseIsUnsetOrRelative) {
    // The fallback is built from HOME, so it is moved into the root too; otherwise the test would
    // make folders in the real home.
    setEnv("HOME", root.string());
    setEnv("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(platform::files::dataFolder(), root / ".local" / "share" / "Kettlemoor");
}

TEST_F(FilesFixture, DataFolderThatCannotBeMadeGivesWayToAPrivateFolderForTheRun) {
    // A read-only home, as the owner of everything sees it: something that is not a folder.
    write(root / "home", "");
    fs::create_directory(root / "runtime");
    setEnv("HOME", (root / "home").string());
    setEnv("XDG_DATA_HOME", "");
    setEnv("XDG_CONFIG_HOME", "");
    setEnv("XDG_RUNTIME_DIR", (root / "runtime").string());
    const fs::path data = platform::files::dataFolder();
    // Only the parent is compared, since the name of the folder made for the run is not fixed
    // here.
    EXPECT_EQ(data.parent_path(), root / "runtime");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(platform::files::dataFolder(), data) << "the run keeps one folder";
    EXPECT_THROW(platform::files::configFolder(), platform::files::FileError) << "settings are not kept there";
}

// The program's folders for the user's own use and in a test run over a suite: every file of a
// suite's run is in the suite's own folder, and the user's own folders are not even made.
TEST_F(FilesFixture, ASuiteInUseIsTheHomeOfEveryFileAndTheUsersFoldersStayUntouched) {
    setEnv("XDG_DATA_HOME", (root / "data").string());
    setEnv("XDG_CONFIG_HOME", (root / "config").string());
    struct Case {
        std::optional<std::string> suite;
        fs::path data, config;
    };
    // The case without a suite comes last because it makes the plain Kettlemoor folders, which the
    // suite cases require to be absent. In a suite, data and settings share one folder.
    const Case cases[] = {
        {"qa.run", root / "data" / "Kettlemoor-suites" / "qa.run", root / "data" / "Kettlemoor-suites" / "qa.run"},
        {"e2e-other", root / "data" / "Kettlemoor-suites" / "e2e-other", root / "data" / "Kettlemoor-suites" / "e2e-other"},
        {std::nullopt, root / "data" / "Kettlemoor", root / "config" / "Kettlemoor"},
    };
    for (const auto& c : cases) {
        platform::files::useSuite(c.suite);
        EXPECT_EQ(platform::files::suiteInUse(), c.suite);
        EXPECT_EQ(platform::files::dataFolder(), c.data) << c.suite.value_or("(none)");
        EXPECT_EQ(platform::files::configFolder(), c.config) << c.suite.value_or("(none)");
        EXPECT_EQ(modeOf(c.data), 0700u);
        if (c.suite) {
            EXPECT_FALSE(fs::exists(root / "data" / "Kettlemoor")) << *c.suite;
            EXPECT_FALSE(fs::exists(root / "config")) << *c.suite;
        }
    }
}

TEST_F(FilesFixture, ASuiteNameThatWouldLeaveItsFolderIsRefusedAndChangesNothing) {
    setEnv("XDG_DATA_HOME", (root / "data").string());
    platform::files::useSuite("qa.before");
    // The explicit length 3 keeps the NUL inside the last name; built from the literal alone, the
    // string would end at "a" and be an ordinary name.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../escape", "a/b", std::string("a\0b", 3)}) {
        EXPECT_THROW(platform::files::useSuite(name), FileError) << name;
        EXPECT_EQ(platform::files::suiteInUse(), "qa.before") << name;
    }
    EXPECT_EQ(platform::files::dataFolder(), root / "data" / "Kettlemoor-suites" / "qa.before");
    platform::files::useSuite(std::nullopt);
    EXPECT_FALSE(fs::exists(root / "escape"));
}

TEST_F(FilesFixture, ResourcePathHonoursTheOverride) {
    setEnv("KETTLEMOOR_RESOURCES", root.string());
    // Nothing was put in the root, so the path is composed without asking that the file exists.
    EXPECT_EQ(platform::files::resourcePath("en.lproj/Localizable.strings"), root / "en.lproj" / "Localizable.strings");
}

TEST_F(FilesFixture, AtomicWriteReplacesTheFileWithTheModeAsked) {
    const fs::path target = root / "state.json";
    write(target, "old");
    platform::files::writeJSONAtomically(target, {{"name", "보리"}, {"level", 3}}, 0640);
    EXPECT_EQ(nlohmann::json::parse(read(target)), (nlohmann::json{{"name", "보리"}, {"level", 3}}));
    EXPECT_EQ(modeOf(target), 0640u);
    // One entry in the folder means the target is there and no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(FilesFixture, FailedAtomicWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = root / "state.json";
    write(target, "old contents");

    // A file size limit makes the write fail half way, as a full disk would.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges. The
    // first 4096 of the 100,000 bytes still fit, which makes the failure come part way through.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(platform::files::writeFileAtomically(target, std::string(100'000, 'x')), FileError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(read(target), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(FilesFixture, JSONThatCannotBeWrittenIsAnErrorAndKeepsTheOldFile) {
    const fs::path target = root / "state.json";
    write(target, "old");
    // The byte FF never occurs in valid UTF-8, so the JSON library refuses to turn this string
    // into text. The caller still sees a FileError, and the target keeps its contents.
    EXPECT_THROW(platform::files::writeJSONAtomically(target, {{"name", "bad \xFF byte"}}), FileError);
    EXPECT_EQ(read(target), "old");
}

TEST_F(FilesFixture, AtomicWriteIntoAMissingFolderIsAClearError) {
    // Caught by hand because the kind and the message are checked too, which EXPECT_THROW does not
    // offer.
    try {
        platform::files::writeFileAtomically(root / "missing" / "file", "x");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::notFound);
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
    }
}

TEST_F(FilesFixture, NoFollowReadTakesRegularFilesUpToTheCap) {
    write(root / "exact", std::string(64, 'a'));
    write(root / "empty", "");
    // The cap is inclusive: 64 bytes pass with a cap of 64, while the next test has 65 refused. An
    // empty file is a valid result, not an error.
    EXPECT_EQ(platform::files::readFileNoFollow(root / "exact", 64), std::string(64, 'a'));
    EXPECT_EQ(platform::files::readFileNoFollow(root / "empty", 64), "");
}

TEST_F(FilesFixture, NoFollowReadRefusesWhatIsNotARegularFileWithinTheCap) {
    write(root / "real", "data");
    write(root / "big", std::string(65, 'a'));
    // The link leads to a regular file of 4 bytes, well within the cap, so only its being a link
    // can cause the refusal.
    fs::create_symlink(root / "real", root / "link");
    fs::create_directory(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);  // opening it must not wait for a writer

    struct Case { const char* name; FileError::Kind kind; };
    const Case cases[] = {
        {"link", FileError::Kind::symbolicLink},   {"folder", FileError::Kind::notRegularFile},
        {"fifo", FileError::Kind::notRegularFile}, {"big", FileError::Kind::tooLarge},
        {"absent", FileError::Kind::notFound},
    };
    for (const auto& c : cases) {
        try {
            platform::files::readFileNoFollow(root / c.name, 64);
            ADD_FAILURE() << c.name << " was read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
            EXPECT_EQ(error.path(), (root / c.name).string()) << c.name;
        }
    }
    // A device that yields bytes without end; a read that waited for the end of the file would
    // never return.
    EXPECT_THROW(platform::files::readFileNoFollow("/dev/zero", 64), FileError);
}

TEST_F(FilesFixture, NoFollowReadInsideAnOpenedFolder) {
    fs::create_directory(root / "pack");
    write(root / "pack" / "pack.json", "{}");
    fs::create_symlink("/etc/passwd", root / "pack" / "frames");
    // The names below are looked up relative to this descriptor, which the test opened and closes
    // itself.
    const int folder = ::open((root / "pack").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(tessel::readFileNoFollowAt(folder, "pack.json", 16), "{}");
    // The cap of 1,048,576 bytes is generous so that the refusal comes from the link and not from
    // the size.
    EXPECT_THROW(tessel::readFileNoFollowAt(folder, "frames", 1 << 20), FileError);
    ::close(folder);
}
