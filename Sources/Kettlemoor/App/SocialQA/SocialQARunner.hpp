#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "Kettlemoor/App/SocialQA/SocialQAStep.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Performs a script one step after another on a 0.2 s timer of the main queue and prints one
// PASS or FAIL line per step and a DONE line at the end. Times are the queue clock's uptime.
class SocialQARunner {
public:
    static constexpr double tickSeconds = 0.2;

    // Starts a runner for the steps and returns at once; the runner keeps itself alive until it
    // has printed its DONE line.
    static std::shared_ptr<SocialQARunner> run(SocialQASteps steps, platform::MainQueue& queue);

    SocialQARunner(SocialQASteps steps, platform::MainQueue& queue);

    // One timer tick (the timer calls it; tests may too).
    void tick();
    bool done() const { return done_; }
    std::size_t failed() const { return failed_; }

private:
    SocialQASteps steps_;
    platform::MainQueue& queue_;
    std::size_t index_ = 0;
    std::size_t failed_ = 0;
    std::optional<double> started_;
    bool done_ = false;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
