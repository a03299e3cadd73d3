#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Platform/TimedWorker.hpp"

using namespace std::chrono_literals;
using platform::TimedWorker;

TEST(TimedWorker, RunsCallsInTurnOffTheCallersThread) {
    TimedWorker worker;
    const auto caller = std::this_thread::get_id();
    std::thread::id first, second;
    EXPECT_EQ(worker.run([&] { first = std::this_thread::get_id(); return 1; }, 10s), 1);
    EXPECT_EQ(worker.run([&] { second = std::this_thread::get_id(); return 2; }, 10s), 2);
    EXPECT_NE(first, caller);
    EXPECT_EQ(first, second) << "one thread of its own";
    EXPECT_FALSE(worker.stuck());
    EXPECT_THROW(worker.run([]() -> int { throw std::runtime_error("refused"); }, 10s), std::runtime_error);
    EXPECT_FALSE(worker.stuck()) << "a call that fails has still returned";
}

TEST(TimedWorker, ACallPastItsLimitLeavesTheWorkerStuckAndLaterCallsFailAtOnce) {
    // Outlives the worker, as a keyring call that never returns would.
    auto release = std::make_shared<std::promise<void>>();
    auto hung = std::make_shared<std::shared_future<void>>(release->get_future().share());
    auto worker = std::make_unique<TimedWorker>();

    EXPECT_EQ(worker->run([hung] { hung->wait(); return 1; }, 20ms), std::nullopt);
    EXPECT_TRUE(worker->stuck());
    bool ran = false;
    EXPECT_EQ(worker->run([&ran] { ran = true; return 2; }, 10s), std::nullopt);
    worker.reset();  // must not wait for the hung call

    release->set_value();
    EXPECT_FALSE(ran) << "nothing is queued behind a stuck call";
}
