#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/qt/AvahiZeroconf.hpp"
#include "Platform/qt/QtMainQueue.hpp"

// Run by tools/zeroconf-hosts.sh: host A and host B are two avahi-daemons in two network
// namespaces on one virtual wire, each reached through its own system bus. A process reaches one
// bus only (the bus library keeps the first address it reads), so host A's side runs in a child.

using platform::TxtRecord;
using platform::ZeroconfAdvertError;
using platform::ZeroconfResult;

namespace {

const std::string kType = "_bramblewick._tcp";
const std::uint16_t kPort = 45680;
const TxtRecord kTxt{{"v", "2"}, {"s", "0123456789abcdef"}, {"a1b2c3d4e5f6", "1"}, {"flag", ""},
                     {"nick", "나래"}};

struct Hosts {
    std::string busA, busB, addressA, addressB;
    std::string daemonBPidFile;  // host B's current daemon
};

std::optional<Hosts> hosts() {
    const char* names[] = {"BW_HOST_A_BUS", "BW_HOST_B_BUS", "BW_HOST_A_ADDRESS", "BW_HOST_B_ADDRESS",
                           "BW_HOST_B_DAEMON_PID"};
    std::vector<std::string> values;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        values.emplace_back(value);
    }
    return Hosts{values[0], values[1], values[2], values[3], values[4]};
}

int argc = 1;
char programName[] = "ZeroconfHostsTests";
char* argv[] = {programName, nullptr};

template <class Done>
bool spinUntil(Done done, int limitMs = 60'000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

const char* errorText(ZeroconfAdvertError error) {
    return error == ZeroconfAdvertError::collision ? "collision" : "failed";
}

// Host A's side: advertises on bus A at once and on "a"; "w" withdraws the advert; the end of
// input ends the process. Writes "up" once running and the name of every error that comes.
[[noreturn]] void advertiseOnHostA(const std::string& bus, int commands, int replies) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
    QCoreApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::AvahiZeroconf zeroconf(queue);
    auto reply = [replies](const std::string& text) { (void)!write(replies, (text + "\n").data(), text.size() + 1); };
    std::unique_ptr<platform::ZeroconfAdvert> advert;
    auto advertise = [&] {
        advert = zeroconf.advertise("bw-host-a", kType, kPort, kTxt,
                                    [&](ZeroconfAdvertError error) { reply(errorText(error)); });
    };
    advertise();
    QSocketNotifier input(commands, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char command = 0;
        if (read(commands, &command, 1) != 1) return QCoreApplication::quit();
        if (command == 'w') advert.reset();
        if (command == 'a') advertise();
    });
    reply("up");
    QCoreApplication::exec();
    _exit(0);
}

struct Child {
    pid_t pid = -1;
    int commands = -1, replies = -1;
    ~Child() {
        if (commands >= 0) close(commands);
        if (pid > 0) {
            for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) usleep(100'000);  // short wait: then it is killed
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (replies >= 0) close(replies);
    }
    std::string replied() const {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(replies, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        return text;
    }
};

const ZeroconfResult* named(const std::vector<ZeroconfResult>& set, const std::string& name) {
    const auto it = std::find_if(set.begin(), set.end(), [&](const auto& r) { return r.service.name == name; });
    return it == set.end() ? nullptr : &*it;
}

}  // namespace

TEST(ZeroconfHosts, AdvertsCrossBetweenHostsThroughCollisionsAndDaemonRestarts) {
    if (geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
    const auto env = hosts();
    if (!env) GTEST_SKIP() << "run through tools/zeroconf-hosts.sh";

    int commands[2], replies[2];
    ASSERT_EQ(pipe(commands), 0);
    ASSERT_EQ(pipe(replies), 0);
    Child child;
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        close(commands[1]);
        close(replies[0]);
        advertiseOnHostA(env->busA, commands[0], replies[1]);
    }
    close(commands[0]);
    close(replies[1]);
    child.commands = commands[1];
    child.replies = replies[0];
    fcntl(child.replies, F_SETFL, O_NONBLOCK);

    setenv("DBUS_SYSTEM_BUS_ADDRESS", env->busB.c_str(), 1);
    QCoreApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::AvahiZeroconf zeroconf(queue);
    std::vector<ZeroconfResult> latest;
    auto browse = zeroconf.browse(kType, [&](const std::vector<ZeroconfResult>& set) { latest = set; });

    ASSERT_TRUE(spinUntil([&] { return named(latest, "bw-host-a"); })) << child.replied();
    const ZeroconfResult& found = *named(latest, "bw-host-a");
    EXPECT_EQ(found.service.type, kType);
    EXPECT_EQ(found.service.domain, "local");
    EXPECT_GT(found.service.interfaceIndex, 0);
    EXPECT_EQ(found.host, env->addressA);
    EXPECT_EQ(found.port, kPort);
    EXPECT_EQ(found.txt, kTxt);
    EXPECT_EQ(found.endpoint(), (platform::NetEndpoint{env->addressA, kPort, found.service}));

    // Withdrawn in host A: gone from host B's set.
    ASSERT_EQ(write(child.commands, "w", 1), 1);
    EXPECT_TRUE(spinUntil([&] { return !named(latest, "bw-host-a"); }));

    // Host B's own advert shows in its own browse; a second one of that name on host B collides.
    std::vector<ZeroconfAdvertError> ownErrors, twinErrors;
    auto own = zeroconf.advertise("bw-host-b", kType, kPort + 1, {{"v", "2"}},
                                  [&](ZeroconfAdvertError e) { ownErrors.push_back(e); });
    EXPECT_TRUE(spinUntil([&] { return named(latest, "bw-host-b"); }));
    if (const auto* mine = named(latest, "bw-host-b")) {
        EXPECT_EQ(mine->host, env->addressB);
    }
    auto twin = zeroconf.advertise("bw-host-b", kType, kPort + 2, {{"v", "2"}},
                                   [&](ZeroconfAdvertError e) { twinErrors.push_back(e); });
    EXPECT_TRUE(spinUntil([&] { return !twinErrors.empty(); }));
    EXPECT_EQ(twinErrors, std::vector{ZeroconfAdvertError::collision});
    EXPECT_TRUE(ownErrors.empty());

    // One name advertised by both hosts: one of the two is told of the collision, the other
    // keeps the name.
    ASSERT_EQ(write(child.commands, "a", 1), 1);
    ASSERT_TRUE(spinUntil([&] { return named(latest, "bw-host-a"); }));
    EXPECT_EQ(child.replied(), "up\n") << "host A's adverts so far went out without an error";
    std::vector<ZeroconfAdvertError> takenErrors;
    auto taken = zeroconf.advertise("bw-host-a", kType, kPort + 3, {{"v", "2"}},
                                    [&](ZeroconfAdvertError e) { takenErrors.push_back(e); });
    std::string childSaid;
    EXPECT_TRUE(spinUntil([&] {
        childSaid += child.replied();
        return !takenErrors.empty() || !childSaid.empty();
    }));
    spinUntil([] { return false; }, 3'000);  // short wait: a second report would come now
    childSaid += child.replied();
    const bool hostALost = childSaid == "collision\n";
    EXPECT_NE(hostALost, takenErrors == std::vector{ZeroconfAdvertError::collision})
        << "host A heard \"" << childSaid << "\", host B " << takenErrors.size() << " errors";
    ASSERT_TRUE(named(latest, "bw-host-a"));
    EXPECT_EQ(named(latest, "bw-host-a")->port, hostALost ? kPort + 3 : kPort);

    // Host B's daemon goes away: its browse finds nothing, and nothing breaks. When it is back,
    // host B's adverts are out again and the name both hosts wanted is found again.
    std::ifstream pidFile(env->daemonBPidFile);
    pid_t daemon = 0;
    ASSERT_TRUE(pidFile >> daemon);
    ASSERT_EQ(kill(daemon, SIGTERM), 0);
    EXPECT_TRUE(spinUntil([&] { return latest.empty(); }));
    EXPECT_TRUE(spinUntil([&] { return named(latest, "bw-host-a") && named(latest, "bw-host-b"); }));
    EXPECT_TRUE(ownErrors.empty());

    // Host B's daemon stops answering (hung, or busy): a start made meanwhile, and an advert made
    // and dropped, hold nothing up. Once the daemon answers again the late start advertises and
    // browses like any other.
    std::ifstream restartedPidFile(env->daemonBPidFile);
    pid_t restarted = 0;
    ASSERT_TRUE(restartedPidFile >> restarted);
    ASSERT_EQ(kill(restarted, SIGSTOP), 0);
    struct Resumed {
        pid_t daemon;
        ~Resumed() { kill(daemon, SIGCONT); }
    } resumed{restarted};
    auto late = std::make_unique<platform::AvahiZeroconf>(queue);
    std::vector<ZeroconfResult> lateSeen;
    std::vector<ZeroconfAdvertError> lateErrors;
    auto lateBrowse = late->browse(kType, [&](const std::vector<ZeroconfResult>& set) { lateSeen = set; });
    auto lateAdvert = late->advertise("bw-late-b", kType, kPort + 4, {{"v", "2"}},
                                      [&](ZeroconfAdvertError e) { lateErrors.push_back(e); });
    late->advertise("bw-dropped-b", kType, kPort + 5, {{"v", "2"}}, [](ZeroconfAdvertError) {}).reset();
    EXPECT_TRUE(lateSeen.empty());
    ASSERT_EQ(kill(restarted, SIGCONT), 0);
    EXPECT_TRUE(spinUntil([&] { return named(lateSeen, "bw-host-a") && named(lateSeen, "bw-late-b"); }));
    EXPECT_TRUE(spinUntil([&] { return named(latest, "bw-late-b"); })) << "seen by the first browse too";
    EXPECT_FALSE(named(latest, "bw-dropped-b"));
    EXPECT_TRUE(lateErrors.empty());
}
