#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"
#include "Kettlemoor/App/SettingsFile/SetupHandOffLock.hpp"
#include "SetupTests.hpp"
#include "Support/QtTestApp.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupHandOff = kettlemoor::SetupHandOff;
using kettlemoor::SetupHandOffLock;
using setuptest::TempFolder;

// Sets an environment variable for the life of the object, or unsets it for none.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    ~ScopedEnv() { set(saved_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> saved_;
};

class SetupHandOffTest : public ::testing::Test {
protected:
    void SetUp() override { qtTestApp(); }
    void TearDown() override { SetupHandOff::stopListening(); }

    // Runs the hand-over of a later start while this program serves its event loop.
    bool handOver(const std::vector<std::string>& arguments) {
        std::atomic<bool> done = false, taken = false;
        std::thread second([&] {
            taken = SetupHandOff::handToRunningInstance(path_, arguments);
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((!done || received_.empty()) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done && !taken) break;
        }
        second.join();
        return taken;
    }

    void listen() {
        SetupHandOff::listen(path_, [this](const std::vector<std::string>& files) { received_.push_back(files); });
    }

    TempFolder runtime_;
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    std::string path_ = SetupHandOff::socketPath().value_or("");
    std::vector<std::vector<std::string>> received_;
};

TEST_F(SetupHandOffTest, ASecondStartHandsItsSettingsFileToTheRunningProgram) {
    setuptest::writeBytes(path_, "left by a program that crashed");
    listen();
    const std::string file = (runtime_.path() / "my setup.BRAMBLEWICK").string();
    EXPECT_TRUE(handOver({"/tmp/picture.png", file, "/tmp/second.bramblewick"}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file}}));
}

TEST_F(SetupHandOffTest, AnInvitationLinkGoesToTheRunningProgramWithTheSettingsFile) {
    listen();
    const std::string link = "bramblewick://meet?code=ABCDEFGHJKMNP";
    EXPECT_TRUE(handOver({"https://example.org/x", link}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{link}}));
    received_.clear();
    const std::string file = (runtime_.path() / "setup.bramblewick").string();
    EXPECT_TRUE(handOver({link, file}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file, link}}));
}

TEST_F(SetupHandOffTest, APlainStartIsHandedOverWithNothingToOpen) {
    EXPECT_FALSE(handOver({}));  // nobody listens: the start runs on its own
    listen();
    EXPECT_TRUE(handOver({"/tmp/picture.png", "--qa-defaults"}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{}}));
}

TEST(SetupHandOffSocket, OneCopyPerDisplayAndSettingsInTheUsersRuntimeFolder) {
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    struct Case {
        const char* label;
        std::optional<std::string> display, config, wayland;
        const char* suite;
        bool same;  // as the copy on ":1" with the settings in /home/a/.config
    };
    const Case cases[] = {
        {"the same start", ":1", "/home/a/.config", {}, "", true},
        {"the display's first screen", ":1.0", "/home/a/.config", {}, "", true},
        {"another display", ":2", "/home/a/.config", {}, "", false},
        {"another settings folder", ":1", "/home/b/.config", {}, "", false},
        {"a test run's suite", ":1", "/home/a/.config", {}, "qa.e2e", false},
        {"a Wayland display without X", {}, "/home/a/.config", "wayland-0", "", false},
    };
    std::optional<std::string> first;
    for (const Case& c : cases) {
        const ScopedEnv display("DISPLAY", c.display), config("XDG_CONFIG_HOME", c.config),
            wayland("WAYLAND_DISPLAY", c.wayland);
        const auto path = SetupHandOff::socketPath(c.suite);
        ASSERT_TRUE(path) << c.label;
        EXPECT_TRUE(path->starts_with("/run/user/1000/kettlemoor-")) << *path;
        if (!first) first = path;
        EXPECT_EQ(*path == *first, c.same) << c.label;
    }
}

TEST(SetupHandOffSocket, WithoutARuntimeFolderGoesToThisUsersOwnFolderInTheTemporaryOneOrNowhere) {
    const TempFolder temporary;
    const ScopedEnv tmp("TMPDIR", temporary.path().string());
    const fs::path own = temporary.path() / ("kettlemoor-" + std::to_string(::getuid()));
    const fs::path elsewhere = temporary.path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* label;
        std::optional<std::string> runtime;
        std::function<void()> before;
        bool kept;  // the socket lies in own
    };
    const Case cases[] = {
        {"no runtime folder, none made yet", std::nullopt, [] {}, true},
        {"a relative runtime folder", "run", [] {}, true},
        {"the folder made before", std::nullopt, [] {}, true},
        {"the folder open to others", std::nullopt, [&] { fs::permissions(own, fs::perms::all); }, false},
        // Only root can give a folder away; for anyone else the folder stays theirs.
        {"the folder another user's", std::nullopt,
         [&] {
             fs::permissions(own, fs::perms::owner_all);
             if (root) {
                 ASSERT_EQ(::chown(own.c_str(), ::getuid() + 1, ::getgid()), 0);
             }
         },
         !root},
        {"a link to a folder of this user's", std::nullopt,
         [&] {
             fs::remove(own);
             fs::create_directory_symlink(elsewhere, own);
         },
         false},
        {"a file in its place", std::nullopt,
         [&] {
             fs::remove(own);
             setuptest::writeBytes(own, "");
         },
         false},
    };
    for (const Case& c : cases) {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        c.before();
        const auto path = SetupHandOff::socketPath();
        EXPECT_EQ(path.has_value(), c.kept) << c.label;
        if (!path) continue;
        EXPECT_EQ(fs::path(*path).parent_path(), own) << c.label;
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(own))) << c.label;
        EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all) << c.label;
    }
}

// Whether another start could take the lock at path now.
bool lockFree(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool free = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (descriptor >= 0) ::close(descriptor);
    return free;
}

TEST(SetupHandOffLockTest, IsHeldUntilItEndsOrItsProcessDies) {
    const TempFolder folder;
    const fs::path path = folder.path() / "kettlemoor-test.lock";
    {
        const SetupHandOffLock lock(path.string());
        EXPECT_FALSE(lockFree(path));
    }
    EXPECT_TRUE(lockFree(path));

    // A start killed while it holds the lock, as a crash would end it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SetupHandOffLock lock(path.string());
        if (::write(ready[1], "x", 1) == 1) ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(lockFree(path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(lockFree(path));
    const SetupHandOffLock next(path.string());  // does not wait
    EXPECT_FALSE(lockFree(path));
}

}  // namespace
