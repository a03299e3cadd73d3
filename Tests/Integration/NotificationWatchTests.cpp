#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/NotificationWatch.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Platform/ChildSpawn.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

// Run by tools/notify-test.sh: a private session bus without services of its own, the paths of
// notify-send, dbus-daemon, the notification service stand-in and a bus configuration that
// refuses monitors.

using kettlemoor::InboxAccess;
using kettlemoor::NotificationWatch;
using Apps = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

const char* tool(const char* name) { return std::getenv(name); }

// A child process of the test, ended by its pid.
class Child {
public:
    explicit Child(std::vector<std::string> argv, int output = platform::ChildSpawn::inherit) {
        platform::ChildSpawn::Plan plan;
        plan.argv = std::move(argv);
        plan.output = output;
        pid_ = platform::ChildSpawn::start(plan);
    }
    // Without the waitpid the ended child would stay behind as a zombie. After wait() the pid is
    // gone and nothing is signalled.
    ~Child() {
        if (!pid_) return;
        ::kill(*pid_, SIGTERM);
        ::waitpid(*pid_, nullptr, 0);
    }
    // A copy would hold the same pid and end the process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_.has_value(); }
    // The exit status once it ends.
    int wait() {
        // The pid is taken out before waiting, so the destructor cannot signal a number the system
        // may have given to another process. Call it once, and only after started() is true.
        int status = -1;
        ::waitpid(*std::exchange(pid_, std::nullopt), &status, 0);
        // A child ended by a signal has no exit status and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::optional<pid_t> pid_;
};

// The first line a child writes, read through a pipe.
struct Piped {
    // -1 marks an end that is not open.
    int read = -1, write = -1;
    Piped() {
        int ends[2];
        if (::pipe(ends) == 0) read = ends[0], write = ends[1];
    }
    ~Piped() {
        ::close(read);
        if (write >= 0) ::close(write);
    }
    // The test's own write end has to close first: a read reports the end only when no writer is
    // left, so a child that dies silently would otherwise block the test forever. It also means
    // that the pipe can serve one child only, started before this call.
    std::string firstLine() {
        ::close(std::exchange(write, -1));
        std::string line;
        char c = 0;
        while (::read(read, &c, 1) == 1 && c != '\n') line += c;
        // The newline is dropped, so "ready\n" gives "ready"; a child that ends without output
        // gives an empty string.
        return line;
    }
};

class Notifications : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BW_NOTIFY_TEST")) GTEST_SKIP() << "needs tools/notify-test.sh";
        // The runner calls the work at once, on the thread that hands it over, so no queue has to
        // be pumped.
        watch = std::make_unique<NotificationWatch>(folder.path() / "notifications.db", clock,
                                                    [](std::function<void()> work) { work(); });
    }

    // The notification service stand-in, until the test ends.
    void startService() {
        // The service writes its line only after it owns the bus name, so a probe or send made
        // after this method returns finds it there.
        Piped ready;
        service = std::make_unique<Child>(std::vector<std::string>{tool("BW_NOTIFY_STANDIN")}, ready.write);
        ASSERT_TRUE(service->started());
        ASSERT_EQ(ready.firstLine(), "ready");
    }

    // notify-send with the arguments; its exit status.
    static int send(std::vector<std::string> arguments) {
        // The program's path goes in front because the first element of argv names what to run.
        arguments.insert(arguments.begin(), tool("BW_NOTIFY_SEND"));
        Child sender(std::move(arguments), platform::ChildSpawn::nullDevice);
        return sender.started() ? sender.wait() : -1;
    }

    // The most notifying programs once they are `expected`, or as they are after a minute.
    Apps countsBecome(const Apps& expected) {
        // The last list seen is returned even when time runs out, so a failing comparison prints
        // what was really counted.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        Apps apps = watch->topApps(12);
        while (apps != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            apps = watch->topApps(12);
        }
        return apps;
    }

    // Members are destroyed in reverse order, so the watch, declared last, goes before the
    // service, the clock and the folder that holds its database. Keep it last.
    testsupport::TempFolder folder;
    platform::ManualClock clock{1'800'000'000};
    std::unique_ptr<Child> service;
    std::unique_ptr<NotificationWatch> watch;
};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(Notifications, CountsEachProgramsNotificationsMostFirst) {
    startService();
    watch->want(true);
    EXPECT_EQ(watch->probe(), InboxAccess::ok);
    const std::string huge(100'000, 'h');
    for (int i = 0; i < 2; ++i) EXPECT_EQ(send({"-a", "Alpha", "hello"}), 0);
    // The desktop-entry hint wins over the name given with -a: these three count as org.beta.Chat,
    // not Beta.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(send({"-a", "Beta", "-h", "string:desktop-entry:org.beta.Chat", "hi"}), 0);
    EXPECT_EQ(send({"-a", huge, "big"}), 0);
    // Counts of 3, 2 and 1 fix the order, and the name of 100,000 letters is kept as its first
    // 100.
    EXPECT_EQ(countsBecome({"org.beta.Chat", "Alpha", std::string(100, 'h')}),
              (Apps{"org.beta.Chat", "Alpha", std::string(100, 'h')}));
}

TEST_F(Notifications, NeverKeepsTheSummaryTheBodyOrTheIcon) {
    startService();
    watch->want(true);
    ASSERT_EQ(watch->probe(), InboxAccess::ok);
    EXPECT_EQ(send({"-a", "Gamma", "-i", "icon-kettle-4f1e", "summary-kettle-4f1e", "body-kettle-4f1e"}), 0);
    ASSERT_EQ(countsBecome({"Gamma"}), Apps{"Gamma"});
    // Ends the watch before its files are read, so none of them changes during the scan.
    watch.reset();

    std::string stored;
    // Every file in the folder is searched, so text left in a side file next to the database would
    // be found too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) stored += fileBytes(entry.path());
    EXPECT_NE(stored.find("Gamma"), std::string::npos) << "the search sees what the store keeps";
    // The icon, summary and body share this ending, so one search covers all three.
    EXPECT_EQ(stored.find("kettle-4f1e"), std::string::npos);
}

TEST_F(Notifications, WatchesOnlyWhileTheInboxSwitchIsOn) {
    startService();
    kettlemoor::InboxMemory memory;
    kettlemoor::InboxSettings settings(std::make_shared<platform::MemorySettingsStore>(), memory);
    watch->follow(settings);
    settings.setNotifications(true);
    EXPECT_EQ(send({"-a", "Alpha", "one"}), 0);
    // Alpha must be counted before the switch goes off, or the test could not tell a late count
    // from a lost one.
    ASSERT_EQ(countsBecome({"Alpha"}), Apps{"Alpha"});

    settings.setNotifications(false);
    EXPECT_EQ(send({"-a", "Beta", "unseen"}), 0);
    // Calls reach the watch in the order they are made: once the later ones are counted, a Beta
    // seen while switched off would be there too.
    settings.setNotifications(true);
    EXPECT_EQ(send({"-a", "Gamma", "two"}), 0);
    EXPECT_EQ(send({"-a", "Gamma", "three"}), 0);
    // Two Gammas against one Alpha settle the order, and a counted Beta would make a third entry.
    EXPECT_EQ(countsBecome({"Gamma", "Alpha"}), (Apps{"Gamma", "Alpha"}));
    EXPECT_EQ(watch->probe(), InboxAccess::ok);
}

TEST_F(Notifications, AnswersMissingWithoutANotificationService) {
    watch->want(true);
    EXPECT_EQ(watch->probe(), InboxAccess::missing);
    // With nobody owning the service's name, notify-send itself fails.
    EXPECT_NE(send({"-a", "Alpha", "nobody shows this"}), 0);
    EXPECT_EQ(watch->topApps(12), Apps{});
}

TEST_F(Notifications, AnswersMissingWithoutASessionBus) {
    const testsupport::ScopedVariable noAddress("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // With no address set, a client may still look for a bus socket in the runtime folder, so that
    // has to point at a folder without one.
    const testsupport::ScopedVariable emptyRuntime("XDG_RUNTIME_DIR", folder.path().c_str());
    watch->want(true);
    EXPECT_EQ(watch->probe(), InboxAccess::missing);
}

TEST_F(Notifications, AnswersDeniedWhenTheBusRefusesMonitors) {
    Piped address;
    // --nofork keeps the daemon under the pid that Child ends, and --print-address=1 writes its
    // address to standard output, which is the pipe.
    Child bus({tool("BW_DBUS_DAEMON"), "--nofork", std::string("--config-file=") + tool("BW_NOTIFY_REFUSING_CONF"),
               "--print-address=1"},
              address.write);
    ASSERT_TRUE(bus.started());
    const std::string refusing = address.firstLine();
    ASSERT_FALSE(refusing.empty());
    // Set before the watch is switched on, so that it connects to the refusing bus.
    const testsupport::ScopedVariable elsewhere("DBUS_SESSION_BUS_ADDRESS", refusing.c_str());
    watch->want(true);
    EXPECT_EQ(watch->probe(), InboxAccess::denied);
}

// GIO reads the applications folders once, when a name is first asked for: no test before this
// one may ask.
TEST(NotificationNames, ComeFromTheProgramsDesktopEntry) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!std::getenv("BW_NOTIFY_TEST") || !data) GTEST_SKIP() << "needs tools/notify-test.sh";
    const std::filesystem::path applications = std::filesystem::path(data) / "applications";
    std::filesystem::create_directories(applications);
    // The temporary stream closes at the end of this statement, so the entry is complete on disk
    // before the first name is asked for.
    std::ofstream(applications / "org.beta.Chat.desktop")
        << "[Desktop Entry]\nType=Application\nName=Beta Chat\nExec=true\n";
    EXPECT_EQ(kettlemoor::NotificationsDB::appName("org.beta.Chat"), "Beta Chat");
    // Without a desktop entry the part after the last dot serves as the name.
    EXPECT_EQ(kettlemoor::NotificationsDB::appName("org.beta.Gone"), "Gone");
}
