/*
 * Checks how a later start finds the copy already running and passes it a settings file or an
 * invitation link, and how starts agree on the socket, lock and mark they meet at. The fixture
 * points XDG_RUNTIME_DIR at a temporary folder, works out a place from it, listens there, and
 * plays the later start on a second thread while the main thread turns the event loop. The other
 * tests call the path and key functions directly, and the lock test forks a child to kill.
 * Environment variables and the buffer of std::cerr belong to the whole process, so the tests put
 * them back after use.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"
#include "Kettlemoor/App/SettingsFile/SetupHandOffKey.hpp"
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
    // Keeps the pointer, not a copy of the name, so the name must outlive the object; the tests
    // pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before set() runs, since setenv may change or invalidate the
        // text getenv points to. A variable that was not set leaves saved_ empty, and the
        // destructor then unsets it again.
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    ~ScopedEnv() { set(saved_); }
    // A copy would restore the old value a second time, perhaps over a newer one.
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
    // The mark does not lie in runtime_ but in a folder that all tests of this user share, so a
    // copy left listening could be found by the next test in spite of its new runtime folder.
    void TearDown() override { SetupHandOff::stopListening(); }

    // Runs the hand-over of a later start while this program serves its event loop.
    bool handOver(const std::vector<std::string>& arguments) {
        // Written by the second thread and read by the loop below, hence atomic.
        std::atomic<bool> done = false, taken = false;
        std::thread second([&] {
            // Only 0 means handed over: nullopt (no copy runs) and 1 (a copy runs but was not
            // reached) both leave taken false. It is stored before done, so a loop that sees done
            // set reads the final answer and does not take a hand-over still under way for a
            // failed one.
            taken = SetupHandOff::handToRunningInstance(place_, arguments) == 0;
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Both conditions are needed: the second thread can finish before the handler has run
        // here, and the handler can run before the thread has its answer. received_ has to be
        // empty on entry, or the loop would stop at done without waiting for this delivery.
        while ((!done || received_.empty()) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // A hand-over that was not taken delivers nothing, so waiting on for received_ would
            // use up the whole minute.
            if (done && !taken) break;
        }
        // The thread refers to this function's locals and must be over before they go.
        second.join();
        return taken;
    }

    // Adds one entry for each hand-over, so a start with nothing to open, {{}}, can be told from
    // no hand-over at all, {}.
    void listen() {
        SetupHandOff::listen(place_, [this](const std::vector<std::string>& files) { received_.push_back(files); });
    }

    // The order of these members matters: the folder is made first, the variable then points at
    // it, and place_ is worked out with the variable in force. Going the other way at the end, the
    // variable is restored before the folder object is destroyed.
    TempFolder runtime_;
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    SetupHandOff::Place place_ = SetupHandOff::place().value_or(SetupHandOff::Place{});
    std::vector<std::vector<std::string>> received_;
};

TEST_F(SetupHandOffTest, ASecondStartHandsItsSettingsFileToTheRunningProgram) {
    // A file already at the path makes a bind there fail, so the hand-over below works only if
    // listen() gets rid of the leftover first.
    setuptest::writeBytes(place_.socket, "left by a program that crashed");
    listen();
    // The space and the capital ending must both survive the trip. The file is never made, so its
    // name alone marks it as a settings file; the picture is passed over, and of the two settings
    // files only the first is sent.
    const std::string file = (runtime_.path() / "my setup.BRAMBLEWICK").string();
    EXPECT_TRUE(handOver({"/tmp/picture.png", file, "/tmp/second.bramblewick"}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file}}));
}

TEST_F(SetupHandOffTest, AnInvitationLinkGoesToTheRunningProgramWithTheSettingsFile) {
    listen();
    const std::string link = "bramblewick://meet?code=ABCDEFGHJKMNP";
    EXPECT_TRUE(handOver({"https://example.org/x", link}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{link}}));
    // Emptied so that handOver() waits for the second delivery and does not stop at the first one.
    received_.clear();
    const std::string file = (runtime_.path() / "setup.bramblewick").string();
    EXPECT_TRUE(handOver({link, file}));
    // The file comes before the link whatever their order among the arguments, which here is link,
    // then file.
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file, link}}));
}

TEST_F(SetupHandOffTest, APlainStartIsHandedOverWithNothingToOpen) {
    EXPECT_EQ(SetupHandOff::handToRunningInstance(place_, {}), std::nullopt);  // no copy runs: the start runs
    listen();
    EXPECT_TRUE(handOver({"/tmp/picture.png", "--qa-defaults"}));
    // One call with an empty list: neither argument can be opened, yet the running copy still
    // hears of the start.
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{}}));
    // Given up for a relaunch: the new copy runs.
    SetupHandOff::stopListening();
    EXPECT_EQ(SetupHandOff::handToRunningInstance(place_, {}), std::nullopt);
}

TEST_F(SetupHandOffTest, ACopyThatRunsButCannotBeReachedStillKeepsASecondOneFromStarting) {
    listen();
    // The socket goes (a cleaner of the runtime folder), the running copy's mark stays.
    ASSERT_TRUE(fs::remove(place_.socket));
    std::ostringstream said;
    // The buffer is swapped back before the checks, as std::cerr must not go on writing into a
    // local stream that ends with the test.
    auto* const previous = std::cerr.rdbuf(said.rdbuf());
    const auto status = SetupHandOff::handToRunningInstance(place_, {});
    std::cerr.rdbuf(previous);
    // Not nullopt, which would let this start run as a second copy beside the first.
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.str().find(place_.socket), std::string::npos) << said.str();
}

TEST(SetupHandOffSocket, OneCopyPerDisplayAndSettingsInTheUsersRuntimeFolder) {
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    const TempFolder homes;
    // Neither folder is made, so the two are told apart by their paths and not by device and
    // inode.
    const std::string a = (homes.path() / "a" / ".config").string(), b = (homes.path() / "b" / ".config").string();
    struct Case {
        const char* label;
        std::optional<std::string> display, config, wayland;
        const char* suite;
        bool same;  // as the copy on ":1" with the settings in a/.config
    };
    const Case cases[] = {
        {"the same start", ":1", a, {}, "", true},
        {"the display's first screen", ":1.0", a, {}, "", true},
        {"the display's local socket named", "unix:1", a, {}, "", true},
        {"the display's local socket by protocol", "unix/:1.0", a, {}, "", true},
        {"another display", ":2", a, {}, "", false},
        {"the display's number on a host", "localhost:1", a, {}, "", false},
        {"another settings folder", ":1", b, {}, "", false},
        {"a test run's suite", ":1", a, {}, "qa.e2e", false},
        {"a Wayland display without X", {}, a, "wayland-0", "", false},
    };
    // The first row becomes the reference for the others, so the row for ":1" with a/.config has
    // to stay on top.
    std::optional<SetupHandOff::Place> first;
    for (const Case& c : cases) {
        // Each row sets or unsets all three variables, so the display and folders of the machine
        // running the tests do not leak into a row that leaves one out.
        const ScopedEnv display("DISPLAY", c.display), config("XDG_CONFIG_HOME", c.config),
            wayland("WAYLAND_DISPLAY", c.wayland);
        const auto place = SetupHandOff::place(c.suite);
        ASSERT_TRUE(place) << c.label;
        EXPECT_TRUE(place->socket.starts_with("/run/user/1000/kettlemoor-")) << place->socket;
        if (!first) first = place;
        // The three paths are compared one by one, so a part of the key that is missing from just
        // one of them shows up.
        EXPECT_EQ(place->socket == first->socket, c.same) << c.label;
        EXPECT_EQ(place->lock == first->lock, c.same) << c.label;
        EXPECT_EQ(place->mark == first->mark, c.same) << c.label;
    }
}

// The screen after the dot is dropped, as all screens belong to one server: ":12.3" gives
// /tmp/.X11-unix/X12, and "box.example:12.1" gives "box.example:12". Only an empty host or the
// unix forms turn into the socket's path.
TEST(SetupHandOffKey, EveryNameOfALocalDisplayIsItsServersSocket) {
    struct Case {
        const char* display;
        const char* key;
    };
    const Case cases[] = {
        {":0", "/tmp/.X11-unix/X0"},
        {":12", "/tmp/.X11-unix/X12"},
        {":12.3", "/tmp/.X11-unix/X12"},
        {"unix:12", "/tmp/.X11-unix/X12"},
        {"unix:12.0", "/tmp/.X11-unix/X12"},
        {"unix/:12", "/tmp/.X11-unix/X12"},
        {"unix/unix:12", "/tmp/.X11-unix/X12"},
        // On a host, over TCP, it is that host's display: the same number is another server.
        {"localhost:12", "localhost:12"},
        {"box.example:12.1", "box.example:12"},
        {"tcp/localhost:12", "tcp/localhost:12"},
        {"[::1]:12", "[::1]:12"},
        // Not a display number: kept as it is, never taken for another display's socket.
        {":abc", ":abc"},
        {"nocolon", "nocolon"},
    };
    for (const Case& c : cases) EXPECT_EQ(SetupHandOff::displayKey(c.display), c.key) << c.display;
}

// A settings folder is known by what it is, not by the path that reached it; one that cannot be
// looked at (not made yet, a read-only home) by its path, its links resolved.
TEST(SetupHandOffKey, AFolderIsKnownByItsDeviceAndInodeElseByItsPath) {
    const TempFolder home;
    fs::create_directories(home.path() / "real");
    fs::create_directory(home.path() / "other");
    fs::create_directory_symlink(home.path() / "real", home.path() / "linked");
    // The link and its target are one folder with one inode, so their keys are equal although the
    // paths differ.
    EXPECT_EQ(SetupHandOff::folderKey(home.path() / "linked"), SetupHandOff::folderKey(home.path() / "real"));
    EXPECT_EQ(SetupHandOff::folderKey(home.path() / "real" / "." / "."), SetupHandOff::folderKey(home.path() / "real"));
    EXPECT_NE(SetupHandOff::folderKey(home.path() / "other"), SetupHandOff::folderKey(home.path() / "real"));

    const fs::path missing = home.path() / "linked" / "missing";
    // The last part does not exist and has no inode, but the link before it is still resolved:
    // linked/missing becomes real/missing under the canonical home.
    EXPECT_EQ(SetupHandOff::folderKey(missing), (fs::canonical(home.path() / "real") / "missing").string());
    EXPECT_NE(SetupHandOff::folderKey(missing), SetupHandOff::folderKey(home.path() / "other" / "missing"));
}

// What place() said on standard error.
struct Told {
    std::optional<SetupHandOff::Place> place;
    std::string said;
};
// Runs place() with XDG_RUNTIME_DIR set to runtime, or unset for none. The variable and std::cerr
// are back as they were on return, so calls can follow one another in one test.
Told placeFor(std::optional<std::string> runtime, std::string_view suite = {}) {
    const ScopedEnv variable("XDG_RUNTIME_DIR", std::move(runtime));
    std::ostringstream said;
    auto* const previous = std::cerr.rdbuf(said.rdbuf());
    auto place = SetupHandOff::place(suite);
    std::cerr.rdbuf(previous);
    return {std::move(place), said.str()};
}

TEST(SetupHandOffSocket, StartsWithOtherRuntimeFoldersOrNoneMeetAtOneLockAndOneMark) {
    const TempFolder first, second;
    // The last part alone is as long as the whole address field, so the path is too long wherever
    // the temporary folder lies.
    const fs::path tooLong = first.path() / std::string(sizeof(sockaddr_un::sun_path), 'r');
    const auto mine = placeFor(first.path().string());
    ASSERT_TRUE(mine.place);
    // Taken from the lock's own path, since the folder differs from machine to machine; what
    // counts is that every row below gives the same one.
    const fs::path meeting = fs::path(mine.place->lock).parent_path();
    EXPECT_NE(meeting, first.path()) << "the lock must not depend on the environment";
    EXPECT_EQ(fs::path(mine.place->mark).parent_path(), meeting);
    struct Case {
        const char* what;
        std::optional<std::string> runtime;
        fs::path socketFolder;
        bool saysWhy;
    };
    // The socket goes into the runtime folder when that can be used and into the meeting folder
    // otherwise, while lock and mark stay put. A missing or relative folder is passed over in
    // silence; only the one that is too long is reported.
    const Case cases[] = {
        {"the first start's runtime folder", first.path().string(), first.path(), false},
        {"another runtime folder", second.path().string(), second.path(), false},
        {"none", std::nullopt, meeting, false},
        {"a relative one", "run/user", meeting, false},
        {"one too long for a socket's address", tooLong.string(), meeting, true},
    };
    for (const auto& c : cases) {
        const auto told = placeFor(c.runtime);
        ASSERT_TRUE(told.place) << c.what;
        EXPECT_EQ(told.place->lock, mine.place->lock) << c.what;
        EXPECT_EQ(told.place->mark, mine.place->mark) << c.what;
        EXPECT_EQ(fs::path(told.place->socket).parent_path(), c.socketFolder) << c.what;
        EXPECT_EQ(fs::path(told.place->socket).filename(), fs::path(mine.place->socket).filename()) << c.what;
        // Strictly less, as the address also has to hold the closing null: with a field of 108
        // bytes a path may have 107.
        EXPECT_LT(told.place->socket.size(), sizeof(sockaddr_un::sun_path)) << c.what;
        if (c.saysWhy) {
            EXPECT_NE(told.said.find("XDG_RUNTIME_DIR"), std::string::npos) << told.said;
            EXPECT_NE(told.said.find(meeting.string()), std::string::npos) << told.said;
        } else {
            EXPECT_EQ(told.said, "") << c.what;
        }
    }
}

TEST(SetupHandOffSocket, StartsMeetInTheUsersRuntimeFolderOrAFolderOfTheirOwnInTheTemporaryOne) {
    const TempFolder temporary;
    const fs::path own = temporary.path() / ("kettlemoor-" + std::to_string(::getuid()));
    const fs::path userRuntime = temporary.path() / "run-user";
    const fs::path elsewhere = temporary.path() / "elsewhere";
    fs::create_directory(elsewhere);
    // Owned by this user and closed to others, so the row that links to it can be refused only for
    // being a link.
    fs::permissions(elsewhere, fs::perms::owner_all);
    const bool root = ::geteuid() == 0;
    // Where the starts meet when the usual name is taken: a private folder that mkdtemp made.
    const fs::path privateOne = "private";
    struct Case {
        const char* label;
        std::function<void()> before;
        fs::path meeting;
    };
    // The rows share one temporary folder and run in order, each starting from what the last one
    // left, so they cannot be moved or run alone. The second row, for example, finds the folder
    // the first one made, and while logind's folder is still open to others, the file from the row
    // before still blocks the usual name.
    const Case cases[] = {
        {"no runtime folder of logind's, none made yet", [] {}, own},
        {"the folder made before", [] {}, own},
        {"the folder open to others", [&] { fs::permissions(own, fs::perms::all); }, privateOne},
        // Only root can give a folder away; for anyone else the folder stays theirs.
        {"the folder another user's",
         [&] {
             // Closed again after the row before, so that only the owner can be the reason for a
             // refusal.
             fs::permissions(own, fs::perms::owner_all);
             if (root) {
                 ASSERT_EQ(::chown(own.c_str(), ::getuid() + 1, ::getgid()), 0);
             }
         },
         root ? privateOne : own},
        {"a link to a folder of this user's",
         [&] {
             // remove() takes away a folder only when it is empty, so this counts on nothing
             // having been put into it.
             fs::remove(own);
             fs::create_directory_symlink(elsewhere, own);
         },
         privateOne},
        {"a file in its place",
         [&] {
             // This removes the link itself; the folder it led to stays.
             fs::remove(own);
             setuptest::writeBytes(own, "");
         },
         privateOne},
        {"logind's runtime folder, open to others", [&] { fs::create_directory(userRuntime); }, privateOne},
        {"logind's runtime folder", [&] { fs::permissions(userRuntime, fs::perms::owner_all); }, userRuntime},
    };
    std::optional<fs::path> firstPrivate;
    for (const Case& c : cases) {
        c.before();
        std::ostringstream said;
        auto* const previous = std::cerr.rdbuf(said.rdbuf());
        const auto folder = SetupHandOff::meetingFolder(userRuntime, temporary.path());
        std::cerr.rdbuf(previous);
        ASSERT_TRUE(folder) << c.label;
        // symlink_status does not follow links, so a link that leads to a folder does not pass
        // here.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(*folder))) << c.label;
        EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all) << c.label;
        // privateOne only marks the row and is no real path: mkdtemp picks the ending, so the
        // checks below look at the parent, the start of the name (kettlemoor-1000- for user 1000)
        // and the message, which has to name both the refused folder and the one used.
        if (c.meeting != privateOne) {
            EXPECT_EQ(*folder, c.meeting) << c.label;
            EXPECT_EQ(said.str(), "") << c.label;
            continue;
        }
        EXPECT_EQ(folder->parent_path(), temporary.path()) << c.label;
        EXPECT_TRUE(folder->filename().string().starts_with(own.filename().string() + "-")) << *folder;
        EXPECT_NE(said.str().find(own.string()), std::string::npos) << c.label << ": " << said.str();
        EXPECT_NE(said.str().find(folder->string()), std::string::npos) << c.label << ": " << said.str();
        // Every start that finds the usual name taken meets the others in the same folder.
        if (!firstPrivate) firstPrivate = folder;
        EXPECT_EQ(*folder, *firstPrivate) << c.label;
    }
}

// One home reached through a linked path is one settings folder: the starts meet.
TEST(SetupHandOffSocket, AHomeReachedThroughALinkIsTheSamePlace) {
    const TempFolder home;
    fs::create_directories(home.path() / "real" / "config");
    fs::create_directory_symlink(home.path() / "real", home.path() / "linked");
    const ScopedEnv display("DISPLAY", ":1");
    // Called on the spot, so its variable is restored before the linked path is tried.
    const auto direct = [&] {
        const ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "real" / "config").string());
        return SetupHandOff::place();
    }();
    const auto linked = [&] {
        const ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "linked" / "config").string());
        return SetupHandOff::place();
    }();
    ASSERT_TRUE(direct && linked);
    EXPECT_EQ(direct->lock, linked->lock);
    EXPECT_EQ(direct->mark, linked->mark);
    EXPECT_EQ(direct->socket, linked->socket);
}

// Whether another start could take the lock at path now.
bool lockFree(const fs::path& path) {
    // Opened without O_CREAT, so a lock file that does not exist counts as not free. A flock
    // belongs to the opened file, not to the process, so this second opening collides even with a
    // lock held by the same test.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool free = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    // Closing also gives up the lock if it was just taken, so asking does not change the answer
    // for the next start.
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
    // Also shows that the file stays when the lock ends, since lockFree() does not make one.
    EXPECT_TRUE(lockFree(path));

    // A start killed while it holds the lock, as a crash would end it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes the lock only after the fork, so the parent has no share in its descriptor
    // that could keep the lock held after the kill.
    if (child == 0) {
        const SetupHandOffLock lock(path.string());
        // The byte is sent once the lock is held, and the child then sleeps with it until it is
        // killed.
        if (::write(ready[1], "x", 1) == 1) ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has the lock; without this the check below could come too early and
    // find it free.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(lockFree(path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructor: the system closes the child's descriptor and so frees the lock.
    // The waitpid above makes sure the process is gone before this look.
    EXPECT_TRUE(lockFree(path));
    const SetupHandOffLock next(path.string());  // does not wait
    EXPECT_FALSE(lockFree(path));
}

}  // namespace
