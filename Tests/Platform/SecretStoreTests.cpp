#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/BlockingCall.hpp"
#include "Platform/Clock.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/TimedSecrets.hpp"

using namespace std::chrono_literals;
using platform::SecretStore;
using platform::TimedSecrets;

// The keyring itself is tested by Tests/Integration/KeyringTests.cpp.
TEST(SecretStore, WithoutAKeyringNothingIsStoredOrRead) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bramblewick-no-bus", 1);

    auto& secrets = SecretStore::desktop();
    EXPECT_FALSE(secrets.available());
    EXPECT_FALSE(secrets.store("org.bramblewick.test", "someone", "label", {1, 2, 3}));
    EXPECT_FALSE(secrets.load("org.bramblewick.test", "someone"));
    secrets.remove("org.bramblewick.test", "someone");  // must simply do nothing

    if (saved) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

namespace {

// A keyring in memory whose probe and searches can be held, as a stopped daemon holds them, until
// the test lets them go. Shared with the calls, which may outlive the test's look at them.
struct HeldKeyring {
    std::mutex mutex;
    std::condition_variable changed;
    bool usable = true;
    bool holdProbes = false;
    bool holdSearches = false;
    int probes = 0;    // probes begun
    int searches = 0;  // searches begun
    std::map<std::string, SecretStore::Secret> items;

    void let(bool& hold) {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        changed.notify_all();
    }
    int count(const int& what) {
        std::lock_guard lock(mutex);
        return what;
    }
};

platform::SecretBackend backendOf(const std::shared_ptr<HeldKeyring>& keyring) {
    return {
        .usable = [keyring] {
            std::unique_lock lock(keyring->mutex);
            ++keyring->probes;
            keyring->changed.wait(lock, [&] { return !keyring->holdProbes; });
            return keyring->usable;
        },
        .lookup = [keyring](const std::string& service, const std::string&) -> std::optional<SecretStore::Secret> {
            std::unique_lock lock(keyring->mutex);
            ++keyring->searches;
            keyring->changed.wait(lock, [&] { return !keyring->holdSearches; });
            const auto found = keyring->items.find(service);
            if (found == keyring->items.end()) return std::nullopt;
            return found->second;
        },
        .write = [keyring](const std::string& service, const std::string&, const std::string&,
                           const SecretStore::Secret& value) {
            std::lock_guard lock(keyring->mutex);
            keyring->items[service] = value;
            return true;
        },
        .clear = [keyring](const std::string& service, const std::string&) {
            std::lock_guard lock(keyring->mutex);
            keyring->items.erase(service);
        },
    };
}

// The calls on the store's worker read the clock after their caller may be gone.
platform::ManualClock& testClock() {
    static platform::ManualClock clock;
    return clock;
}

class HeldSecrets : public testing::Test {
protected:
    // The caller waits for no time on the UI thread, for as long as it takes elsewhere: a call that
    // goes past its limit there is one the test held.
    HeldSecrets()
        : secrets(backendOf(keyring), testClock(), {.call = 1h, .uiCall = 1ms, .askAgainAfter = 10, .tellAfter = 5}),
          stopped(secrets.stoppedAnswering.connect([this] { ++stops; })) {
        keyring->items["mail"] = {'p', 'w'};
    }
    void TearDown() override {
        keyring->let(keyring->holdProbes);
        keyring->let(keyring->holdSearches);
    }

    // Calls on the UI thread, which waits only 1 ms, until a probe has begun and been given up on.
    void probeGivenUp() {
        platform::BlockingCall::markUiThread();
        while (keyring->count(keyring->probes) == 0) EXPECT_FALSE(secrets.available());
        platform::BlockingCall::clearUiThreadForTesting();
    }
    // Until the keyring answers again, as every call fails at once while a late one is out.
    void waitUntilAnswering() {
        while (!secrets.available()) std::this_thread::yield();
    }

    std::shared_ptr<HeldKeyring> keyring = std::make_shared<HeldKeyring>();
    TimedSecrets secrets;
    int stops = 0;
    platform::Subscription stopped;
};

// A keyring that answers its first probe late is not given up for the session: meanwhile every
// call fails at once, whatever its limit (a wait would hang the test), the silence is told once it
// has lasted a while, the late answer counts when it comes, and the keyring is used from then on.
TEST_F(HeldSecrets, AProbeAnsweredLateCountsWhenItComes) {
    keyring->holdProbes = true;
    probeGivenUp();
    EXPECT_FALSE(secrets.load("mail", "me"));
    testClock().advance(4);
    EXPECT_FALSE(secrets.load("mail", "me"));
    EXPECT_EQ(stops, 0) << "a keyring the bus is still starting is no news yet";
    testClock().advance(1);
    EXPECT_FALSE(secrets.load("mail", "me"));
    EXPECT_FALSE(secrets.store("friend", "b", "label", {1}));
    EXPECT_FALSE(secrets.available());
    EXPECT_EQ(stops, 1) << "told once while it does not answer";

    keyring->let(keyring->holdProbes);
    waitUntilAnswering();
    EXPECT_EQ(secrets.load("mail", "me"), SecretStore::Secret({'p', 'w'}));
    EXPECT_TRUE(secrets.store("friend", "b", "label", {1}));
    EXPECT_EQ(keyring->count(keyring->probes), 1) << "the late answer was the one used";
    EXPECT_EQ(stops, 1);
}

// A search past its limit in a keyring that was answering holds the calls off only until it
// returns; each such outage is told once.
TEST_F(HeldSecrets, ASearchPastItsLimitHoldsCallsOffUntilItReturns) {
    ASSERT_TRUE(secrets.available());
    for (const int outage : {1, 2}) {
        SCOPED_TRACE(outage);
        keyring->holdSearches = true;
        const int before = keyring->count(keyring->searches);
        platform::BlockingCall::markUiThread();
        while (keyring->count(keyring->searches) == before) EXPECT_FALSE(secrets.load("mail", "me"));
        platform::BlockingCall::clearUiThreadForTesting();
        testClock().advance(5);
        EXPECT_FALSE(secrets.load("mail", "me"));
        EXPECT_FALSE(secrets.available());
        EXPECT_EQ(stops, outage);

        keyring->let(keyring->holdSearches);
        waitUntilAnswering();
        EXPECT_EQ(secrets.load("mail", "me"), SecretStore::Secret({'p', 'w'}));
    }
}

// A keyring that said it cannot be used (locked, or not there yet) is not asked again on every
// call, but is on the first call once a while has passed; that is no silence to tell of.
TEST_F(HeldSecrets, AKeyringThatSaidNoIsAskedAgainAfterAWhile) {
    keyring->usable = false;
    EXPECT_FALSE(secrets.available());
    testClock().advance(9);
    EXPECT_FALSE(secrets.load("mail", "me"));
    EXPECT_FALSE(secrets.store("mail", "me", "label", {1}));
    EXPECT_EQ(keyring->count(keyring->probes), 1);

    keyring->usable = true;
    testClock().advance(1);
    EXPECT_EQ(secrets.load("mail", "me"), SecretStore::Secret({'p', 'w'}));
    EXPECT_EQ(keyring->count(keyring->probes), 2);
    secrets.remove("mail", "me");
    EXPECT_FALSE(secrets.load("mail", "me"));
    EXPECT_EQ(stops, 0);
}

}  // namespace
