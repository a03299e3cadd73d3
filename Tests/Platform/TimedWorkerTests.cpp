#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Platform/TimedWorker.hpp"

using namespace std::chrono_literals;
using platform::TimedWorker;

namespace {

// A call that waits until the test lets it go, and says when it has begun. It owns its state, so
// it may outlive the test, as a keyring call that never returns would.
struct HeldCall {
    std::shared_ptr<std::promise<void>> begun = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();

    auto call() const {
        return [begun = begun, released = released] {
            begun->set_value();
            released.wait();
            return 1;
        };
    }
};

// Runs a held call and gives up on it at once; true when the worker had begun it by then (one
// given up on before it began never runs).
bool giveUpOn(TimedWorker& worker, const HeldCall& held) {
    EXPECT_EQ(worker.run(held.call(), 1ms), std::nullopt);
    return worker.held();
}

// Until the worker has finished the call it was held by.
void waitUntilFree(const TimedWorker& worker) {
    while (worker.held()) std::this_thread::yield();
}

}  // namespace

TEST(TimedWorker, RunsCallsInTurnOffTheCallersThread) {
    TimedWorker worker;
    const auto caller = std::this_thread::get_id();
    std::thread::id first, second;
    EXPECT_EQ(worker.run([&] { first = std::this_thread::get_id(); return 1; }, 10s), 1);
    EXPECT_EQ(worker.run([&] { second = std::this_thread::get_id(); return 2; }, 10s), 2);
    EXPECT_NE(first, caller);
    EXPECT_EQ(first, second) << "one thread of its own";
    EXPECT_FALSE(worker.held());
    EXPECT_THROW(worker.run([]() -> int { throw std::runtime_error("refused"); }, 10s), std::runtime_error);
    EXPECT_FALSE(worker.held()) << "a call that fails has still returned";
}

// While a call its caller gave up on is out, no new call waits behind it, whatever its limit (a
// wait here would hang the test); once it returns, the worker is used again.
TEST(TimedWorker, ACallPastItsLimitHoldsLaterCallsOffOnlyUntilItReturns) {
    for (const bool returns : {true, false}) {
        SCOPED_TRACE(returns ? "the late call returns" : "the late call never returns");
        auto worker = std::make_unique<TimedWorker>();
        HeldCall late;
        while (!giveUpOn(*worker, late)) late = HeldCall();
        bool ran = false;
        EXPECT_EQ(worker->run([&ran] { ran = true; return 2; }, 1h), std::nullopt);

        if (!returns) {
            worker.reset();  // must not wait for the held call
            late.release->set_value();
            EXPECT_FALSE(ran) << "nothing is queued behind a held call";
            continue;
        }
        late.release->set_value();
        waitUntilFree(*worker);
        EXPECT_EQ(worker->run([] { return 3; }, 1h), 3);
        EXPECT_FALSE(ran) << "a call refused while the worker was held never runs later";
    }
}

// A call whose caller gave up before the worker reached it (it waited behind a slow one that was
// still in time) is dropped: a store reported as failed is never made afterwards.
TEST(TimedWorker, ACallGivenUpBeforeItStartsNeverRuns) {
    HeldCall slow;
    TimedWorker worker;
    auto first = std::async(std::launch::async, [&] { return worker.run(slow.call(), 1h); });
    slow.begun->get_future().wait();
    bool ran = false;
    EXPECT_EQ(worker.run([&ran] { ran = true; return 2; }, 1ms), std::nullopt);
    EXPECT_FALSE(worker.held()) << "the running call is still waited for";
    slow.release->set_value();
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(worker.run([] { return 3; }, 1h), 3);
    EXPECT_FALSE(ran);
}
