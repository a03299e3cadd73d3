#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/ProgramEnd.hpp"

namespace platform {

using namespace std::chrono_literals;

class ProgramEndTest : public testing::Test {
protected:
    void TearDown() override { ProgramEnd::resetForTesting(); }
};

// The end tells what works for the program to stop, and waits for the workers' claims, running
// the main thread's turns meanwhile, as long as its limit allows and no longer.
TEST_F(ProgramEndTest, TheEndStopsTheWorkersAndWaitsForTheirClaims) {
    std::atomic<bool> stop = false;
    const Subscription stopping = ProgramEnd::stopping().connect([&] { stop = true; });
    std::thread worker([&, claim = ProgramEnd::claim()]() mutable {
        while (!stop) std::this_thread::sleep_for(1ms);
        claim.release();
    });
    EXPECT_FALSE(ProgramEnd::begun());
    EXPECT_TRUE(ProgramEnd::finish(10s, [] {}));
    worker.join();
    EXPECT_TRUE(ProgramEnd::begun());
    EXPECT_EQ(ProgramEnd::claims(), 0);
}

TEST_F(ProgramEndTest, AWorkerThatDoesNotStopIsLeftAfterTheLimit) {
    auto claim = ProgramEnd::claim();
    auto moved = std::move(claim);
    int turns = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProgramEnd::finish(100ms, [&] { ++turns; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    EXPECT_GT(turns, 0);
    EXPECT_LE(turns, 10) << "the wait sleeps between its looks at the main thread's work";
    EXPECT_EQ(ProgramEnd::claims(), 1);
    moved.release();
    claim.release();  // given up already by the move
    EXPECT_EQ(ProgramEnd::claims(), 0);
}

}  // namespace platform
