/*
 * Turns login items off and on through LoginItems::disable and enable, with a shell script in
 * place of systemctl and a throwaway home that holds the files. SwitchFixture writes one systemd
 * unit and one autostart entry, answer sets what the script will reply, and calls gives back the
 * commands it received. An empty optional means success, and a string is the reason for a refusal.
 * answer also clears the log of calls, so it belongs before the step whose commands are checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// A home with login items and a stand-in for systemctl: a script that logs its arguments, answers
// "show" from a file and exits with the status kept in another.
struct SwitchFixture {
    testing::FakeHome home;
    testing::FakeRoot machine;
    // Members are initialised in the order they are declared: h needs home, and the three paths
    // below need h.
    std::string h = home.path();
    std::string unit = h + "/.config/systemd/user/sync.service";
    std::string entry = h + "/.config/autostart/tray.desktop";
    std::string archive = h + "/.local/share/Kettlemoor/렌필드가 끈 항목";

    SwitchFixture() {
        // An empty proc, so that no running process is found under the fake root.
        machine.makeFolder("proc");
        home.write(".config/systemd/user/sync.service", "[Service]\nExecStart=" + h + "/bin/sync\n");
        home.write(".config/autostart/tray.desktop", "[Desktop Entry]\nExec=/usr/bin/tray\n");
        // The first argument is --user, so the second one is the command. A call is logged before
        // it is answered, which keeps failed calls in the log too.
        home.write("systemctl",
                   "#!/bin/sh\necho \"$*\" >> " + h + "/calls\n"
                   "if [ \"$2\" = show ]; then cat " + h + "/shown; exit $(cat " + h + "/show-status); fi\n"
                   "exit $(cat " + h + "/status)\n");
        ::chmod((h + "/systemctl").c_str(), 0755);
        answer(0, 0, 0);
    }
    // What show reports about sync.service, and the statuses of show and of the other commands.
    void answer(int pid, int showStatus, int status) const {
        // The unit is active in every case, and the pid makes the difference: with 0 it has no
        // main process and can be turned off, with 4242 it is refused as running.
        home.write("shown", "Id=sync.service\nLoadState=loaded\nActiveState=active\nMainPID=" + std::to_string(pid) + "\n");
        home.write("show-status", std::to_string(showStatus));
        home.write("status", std::to_string(status));
        home.remove("calls");
    }
    // Checks that the real systemctl path was asked for and then puts the script in its place. The
    // lambda holds its own copy of the script's path.
    Shell::Runner run() const {
        return [script = h + "/systemctl"](std::vector<std::string> argv) {
            EXPECT_EQ(argv.at(0), "/usr/bin/systemctl");
            argv[0] = script;
            return Shell::run(argv, 10);
        };
    }
    // Gives an empty text when there is no log, which is the case after answer until the script is
    // run.
    std::string calls() const {
        std::ifstream in(h + "/calls");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reads the list anew at each call, so it shows an item where its file is now. A missing item
    // fails the test but returns an empty LaunchAgent, so the end iterator is not dereferenced.
    LaunchAgent item(const std::string& file) const {
        const auto items = LoginItems::list(home.places(), {}, "kettlemoor", 0, machine.path());
        const auto found = std::find_if(items.begin(), items.end(), [&](const LaunchAgent& a) { return a.file == file; });
        EXPECT_NE(found, items.end()) << file;
        return found == items.end() ? LaunchAgent{} : *found;
    }
    std::optional<std::string> disable(const LaunchAgent& a) const {
        return LoginItems::disable(a, home.places(), run(), machine.path());
    }
    std::optional<std::string> enable(const LaunchAgent& a) const { return LoginItems::enable(a, home.places(), run()); }
};

// The files of a snapshot, without the folders around them.
std::map<std::string, std::string> files(std::map<std::string, std::string> snapshot) {
    // stoul reads the digits at the start of the value as the file mode. Folders are dropped so
    // that one made along the way does not count as a change.
    std::erase_if(snapshot, [](const auto& entry) { return S_ISDIR(std::stoul(entry.second)); });
    return snapshot;
}

TEST(LoginItemSwitch, TurnsItemsOffIntoTheArchiveAndBackOn) {
    SwitchFixture f;
    EXPECT_EQ(f.disable(f.item(f.unit)), std::nullopt);
    // The state is asked for before anything is changed. The two dashes end the options, so a unit
    // name cannot be read as one.
    EXPECT_EQ(f.calls(), "--user show --property=Id,LoadState,ActiveState,MainPID -- sync.service\n"
                         "--user disable --now -- sync.service\n");
    EXPECT_FALSE(fs::exists(f.unit));
    // Once it is off, the item is found under its path in the archive. enable is given this item
    // further down.
    const auto off = f.item(f.archive + "/sync.service");
    EXPECT_TRUE(off.disabled);
    EXPECT_EQ(f.disable(off), "이미 꺼 둔 항목이에요");

    f.answer(0, 0, 0);
    EXPECT_EQ(f.enable(off), std::nullopt);
    EXPECT_EQ(f.calls(), "--user enable --now -- sync.service\n");
    EXPECT_TRUE(fs::exists(f.unit));
    EXPECT_EQ(f.enable(f.item(f.unit)), "이미 켜진 항목이에요");

    f.answer(0, 0, 0);
    EXPECT_EQ(f.disable(f.item(f.entry)), std::nullopt);
    EXPECT_TRUE(fs::exists(f.archive + "/tray.desktop"));
    EXPECT_EQ(f.enable(f.item(f.archive + "/tray.desktop")), std::nullopt);
    EXPECT_TRUE(fs::exists(f.entry));
    // The log was cleared before the entry was turned off, so neither that nor turning it back on
    // has called the script.
    EXPECT_EQ(f.calls(), "") << "an autostart entry needs no service manager";
}

TEST(LoginItemSwitch, RefusesWithItsReasonAndLeavesEveryFileAsItWas) {
    struct Case {
        const char* what;
        int pid, showStatus, status;
        bool takenInArchive;
        std::string reason;
        std::string calls;
    };
    // The commands show how far disable came. A running or unreadable unit stops it after show,
    // and a refused one after the disable command. A name already taken in the archive also stops
    // it after show, so the service manager has not been told to disable a unit whose file cannot
    // be moved.
    const Case cases[] = {
        {"running", 4242, 0, 0, false, "sync.service는 지금 실행 중(PID 4242)이라 끄지 않았어요. 끝난 뒤 다시 눌러 주세요",
         "--user show --property=Id,LoadState,ActiveState,MainPID -- sync.service\n"},
        {"unreadable", 0, 1, 0, false, "systemctl 을 읽지 못해 끄지 않았어요",
         "--user show --property=Id,LoadState,ActiveState,MainPID -- sync.service\n"},
        {"refused", 0, 0, 1, false, "sync.service를 끄지 못했어요",
         "--user show --property=Id,LoadState,ActiveState,MainPID -- sync.service\n--user disable --now -- sync.service\n"},
        {"name taken", 0, 0, 0, true, "파일을 옮기지 못해 끄지 않았어요",
         "--user show --property=Id,LoadState,ActiveState,MainPID -- sync.service\n"},
    };
    for (const auto& c : cases) {
        SwitchFixture f;
        // This file and those written by answer must be in place before the snapshot, or they
        // would look like changes.
        if (c.takenInArchive) f.home.write(".local/share/Kettlemoor/렌필드가 끈 항목/sync.service", "another");
        f.answer(c.pid, c.showStatus, c.status);
        const auto before = files(f.home.snapshot());
        EXPECT_EQ(f.disable(f.item(f.unit)), c.reason) << c.what;
        EXPECT_EQ(f.calls(), c.calls) << c.what;
        // The log was not there when the first snapshot was taken, so it has to go before the
        // second.
        f.home.remove("calls");
        EXPECT_EQ(files(f.home.snapshot()), before) << c.what;
    }

    SwitchFixture f;
    auto stray = f.item(f.unit);
    // Only the path differs from a valid item, so it is the folder of the file that decides.
    stray.file = f.h + "/elsewhere/sync.service";
    EXPECT_EQ(f.disable(stray), "이 폴더의 항목이 아니에요");

    // Stops the test on failure, because the steps below need the entry in the archive.
    ASSERT_EQ(f.disable(f.item(f.entry)), std::nullopt);
    // A new file takes the old place while the earlier entry lies in the archive.
    f.home.write(".config/autostart/tray.desktop", "[Desktop Entry]\nExec=/usr/bin/newer\n");
    EXPECT_EQ(f.enable(f.item(f.archive + "/tray.desktop")), "같은 이름의 파일이 있어 되돌리지 못했어요");
    EXPECT_TRUE(fs::exists(f.archive + "/tray.desktop"));
    EXPECT_EQ(f.item(f.entry).program, "/usr/bin/newer") << "the newer file is never replaced";
}

}  // namespace
}  // namespace kettlemoor
