#include <gio/gio.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Kettlemoor/Eds/EdsThread.hpp"
#include "Platform/ProgramEnd.hpp"

using namespace kettlemoor::eds;
using namespace std::chrono_literals;

namespace {


// A stop lets what was handed over run, with its calls cancelled, and refuses what comes after:
// a call then answers empty at once, where it used to wait for work that never ran.
TEST(EdsThread, AStopRunsTheWorkHandedOverAndRefusesTheRest) {
    EdsThread thread;
    std::vector<int> ran;
    std::atomic<bool> sawCancelled = false;
    thread.post([&] { std::this_thread::sleep_for(100ms); ran.push_back(1); });
    thread.post([&] {
        sawCancelled = g_cancellable_is_cancelled(thread.cancellable());
        ran.push_back(2);
    });
    EXPECT_EQ(thread.call([] { return 7; }), 7);
    thread.stop();
    EXPECT_TRUE(thread.stopping());
    EXPECT_TRUE(g_cancellable_is_cancelled(thread.cancellable()));
    for (int i = 0; i < 6000 && thread.post([] {}); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(thread.post([&] { ran.push_back(3); }));
    bool called = false;
    EXPECT_EQ(thread.call([&] {
        called = true;
        return std::optional<int>(7);
    }),
              std::nullopt);
    EXPECT_FALSE(called);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// The program's end holds on for the thread with the claim it hands over, and no longer than the
// thread takes; a thread held in a call that cannot be cut short keeps neither its owner's
// destructor nor the end waiting past their limits.
TEST(EdsThread, TheEndWaitsForTheThreadWithItsLimitAndNoLonger) {
    platform::ProgramEnd::resetForTesting();
    {
        EdsThread thread;
        thread.post([] { std::this_thread::sleep_for(200ms); });
        thread.stop(platform::ProgramEnd::claim());
        EXPECT_TRUE(platform::ProgramEnd::finish(10s, [] {}));
        EXPECT_EQ(platform::ProgramEnd::claims(), 0);
    }
    platform::ProgramEnd::resetForTesting();

    // The call is let go only after the thread's owner has gone: an owner that waited for it would
    // not go.
    auto release = std::make_shared<std::atomic<bool>>(false);
    {
        EdsThread thread;
        thread.post([release] {
            while (!*release) std::this_thread::sleep_for(10ms);
        });
        thread.stop(platform::ProgramEnd::claim());
        EXPECT_FALSE(platform::ProgramEnd::finish(300ms, [] {}));
    }
    *release = true;
    for (int i = 0; i < 6000 && platform::ProgramEnd::claims() != 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(platform::ProgramEnd::claims(), 0) << "the thread gives up the claim once it ends";
    platform::ProgramEnd::resetForTesting();
}

// Work that waits until the test lets it go: a service that does not answer.
class HeldWork {
public:
    void letGo() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        wake_.notify_all();
    }
    int run() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !held_; });
        return 7;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool held_ = true;
};

// A caller held up by the thread gives up at its limit, or at once when the thread stops (as the
// program's end stops it), with the empty value; the work's late answer goes nowhere, and the
// next call is answered once the thread is free again.
TEST(EdsThread, ACallGivesUpAtItsLimitOrTheStopAndTheThreadAnswersAgainAfter) {
    EdsThread thread;
    auto held = std::make_shared<HeldWork>();
    thread.post([held] { held->run(); });
    EXPECT_EQ(thread.call([] { return std::optional<int>(1); }, 1ms), std::nullopt) << "held behind the work";
    std::optional<std::optional<int>> waited;
    std::thread caller([&] { waited = thread.call([held] { return std::optional<int>(held->run()); }, 1h); });
    held->letGo();
    caller.join();
    EXPECT_EQ(waited, std::optional<int>(7));
    EXPECT_EQ(thread.call([] { return 8; }), 8) << "free again";

    auto stuck = std::make_shared<HeldWork>();
    thread.post([stuck] { stuck->run(); });
    std::atomic<bool> answered = false;
    std::thread worker([&] {
        EXPECT_EQ(thread.call([] { return std::optional<int>(2); }, 1h), std::nullopt);
        answered = true;
    });
    thread.stop();
    worker.join();  // returns although the thread is still held
    EXPECT_TRUE(answered);
    stuck->letGo();
}

}  // namespace
