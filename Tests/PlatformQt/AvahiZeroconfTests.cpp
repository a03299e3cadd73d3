#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/BlockingCall.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/qt/AvahiZeroconf.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Support/QtCoreTestApp.hpp"
#include "Support/ScopedVariable.hpp"

namespace {

using platform::ProgramEnd;
using platform::ZeroconfAdvertError;

// A system bus of this test program's own on which no Avahi daemon ever runs: a machine without
// the daemon, and, stopped, a bus that takes connections but never answers (a hung daemon holds
// every call the same way). It also keeps the tests away from a real daemon and the real network.
// One for the whole program, made on first use: the bus library keeps the first address it reads.
class TestBus {
public:
    static TestBus& shared() {
        static TestBus bus;
        return bus;
    }
    bool running() const { return pid_ > 0; }
    const std::string& address() const { return address_; }
    void stop() const { kill(pid_, SIGSTOP); }
    void resume() const { kill(pid_, SIGCONT); }

private:
    TestBus() {
        const auto folder = std::filesystem::temp_directory_path() / ("bw-avahi-bus-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        address_ = "unix:path=" + (folder / "bus").string();
        const std::string command = "dbus-daemon --session --fork --print-pid --address=" + address_ + " 2>/dev/null";
        if (FILE* out = popen(command.c_str(), "r")) {
            if (std::fscanf(out, "%d", &pid_) != 1) pid_ = -1;
            pclose(out);
        }
    }
    ~TestBus() {
        if (pid_ <= 0) return;
        resume();
        kill(pid_, SIGTERM);
    }
    std::string address_;
    pid_t pid_ = -1;
};

// The test thread stands for the program's UI thread: in the sanitizer build an Avahi call made
// on it ends the test program.
struct OnTheUiThread {
    OnTheUiThread() { platform::BlockingCall::markUiThread(); }
    ~OnTheUiThread() { platform::BlockingCall::clearUiThreadForTesting(); }
};

struct ResumedBus {
    ~ResumedBus() { TestBus::shared().resume(); }
};

}  // namespace

TEST(AvahiZeroconf, WithoutADaemonHandlesStayInertAndOnlyABadAdvertIsRefused) {
    qtCoreTestApp();
    const auto& bus = TestBus::shared();
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon here";
    const testsupport::ScopedVariable address{"DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str()};
    const OnTheUiThread ui;
    platform::QtMainQueue queue;
    auto zeroconf = std::make_unique<platform::AvahiZeroconf>(queue);

    std::vector<ZeroconfAdvertError> goodErrors, badErrors;
    int deliveries = 0;
    auto good = zeroconf->advertise("4F2A9C1B", "_bramblewick._tcp", 51234, {{"v", "2"}},
                                    [&](ZeroconfAdvertError e) { goodErrors.push_back(e); });
    auto bad = zeroconf->advertise(std::string(64, 'n'), "_bramblewick._tcp", 51234, {},
                                   [&](ZeroconfAdvertError e) { badErrors.push_back(e); });
    auto browse = zeroconf->browse("_bramblewick._tcp", [&](const auto&) { ++deliveries; });
    EXPECT_TRUE(badErrors.empty()) << "reported inside the call";
    EXPECT_TRUE(spinUntil([&] { return !badErrors.empty(); }));
    spinFor(300);  // short wait: a report that should not come would come by now
    EXPECT_TRUE(goodErrors.empty());
    EXPECT_EQ(badErrors, std::vector{ZeroconfAdvertError::failed});
    EXPECT_EQ(deliveries, 0);

    // The handles outlive the backend.
    zeroconf.reset();
    spinFor(20);
    good.reset();
    browse.reset();
}

// A bus that never answers holds the Avahi thread's first call. Everything the main thread does
// meanwhile returns, a start and an end included: the end's wait gives up at its limit while the
// connection's release still waits behind that call, and the release is done once the bus answers.
TEST(AvahiZeroconf, ABusThatNeverAnswersHoldsNeitherTheStartNorTheEnd) {
    qtCoreTestApp();
    const auto& bus = TestBus::shared();
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon here";
    const testsupport::ScopedVariable address{"DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str()};
    const OnTheUiThread ui;
    const ResumedBus resumed;
    ProgramEnd::resetForTesting();
    ASSERT_TRUE(spinUntil([] { return ProgramEnd::claims() == 0; })) << "a claim left by another test";
    platform::QtMainQueue queue;
    bus.stop();

    auto zeroconf = std::make_unique<platform::AvahiZeroconf>(queue);
    std::vector<ZeroconfAdvertError> errors;
    int deliveries = 0;
    auto advert = zeroconf->advertise("4F2A9C1B", "_bramblewick._tcp", 51234, {{"v", "2"}},
                                      [&](ZeroconfAdvertError e) { errors.push_back(e); });
    auto bad = zeroconf->advertise("", "_bramblewick._tcp", 51234, {},
                                   [&](ZeroconfAdvertError e) { errors.push_back(e); });
    auto browse = zeroconf->browse("_bramblewick._tcp", [&](const auto&) { ++deliveries; });
    // The main queue still turns: what needs no daemon is answered.
    EXPECT_TRUE(spinUntil([&] { return !errors.empty(); }));
    advert.reset();
    browse.reset();

    EXPECT_FALSE(ProgramEnd::finish(std::chrono::milliseconds(0), [] {}))
        << "the connection's release cannot have been done while the bus is stopped";
    EXPECT_EQ(ProgramEnd::claims(), 1);

    bus.resume();
    EXPECT_TRUE(spinUntil([&] { return ProgramEnd::claims() == 0; }));
    EXPECT_EQ(errors, std::vector{ZeroconfAdvertError::failed});
    EXPECT_EQ(deliveries, 0);
    zeroconf.reset();
    ProgramEnd::resetForTesting();
}
