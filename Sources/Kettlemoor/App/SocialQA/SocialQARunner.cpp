/*
 * Works through a script as a small state machine on a repeating timer. The first tick of a step
 * notes the time and runs its action, and that tick and later ones poll its check until there is a
 * verdict or the wait is over. At most one step finishes per tick, and the tick after the last
 * step prints the total and stops the timer.
 */
#include "Kettlemoor/App/SocialQA/SocialQARunner.hpp"

#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

namespace kettlemoor {

std::shared_ptr<SocialQARunner> SocialQARunner::run(SocialQASteps steps, platform::MainQueue& queue) {
    auto runner = std::make_shared<SocialQARunner>(std::move(steps), queue);
    // The timer's closure holds the runner; cancelling it at the end lets the runner go.
    runner->timer_ = queue.every(tickSeconds, tickSeconds / 5, [runner] { runner->tick(); });
    return runner;
}

SocialQARunner::SocialQARunner(SocialQASteps steps, platform::MainQueue& queue)
    : steps_(std::move(steps)), queue_(queue) {}

void SocialQARunner::tick() {
    if (done_) return;
    if (index_ >= steps_.size()) {
        done_ = true;
        SocialQALines::say(failed_ == 0 ? std::string("DONE PASS") : "DONE FAIL " + std::to_string(failed_));
        timer_.cancel();
        return;
    }
    auto& step = steps_[index_];
    const double now = queue_.clock().uptime();
    if (!started_) {
        started_ = now;
        if (step.run) step.run();
    }
    // A step without a check passes on its first tick.
    const auto verdict = step.check ? step.check() : std::optional<bool>(true);
    // The clock is read again so that the time spent in run and check counts too.
    const double elapsed = queue_.clock().uptime() - *started_;
    // With a wait of 30, a poll at 30.1 s that is still undecided fails the step, while a true
    // verdict at that moment still passes it.
    if (!verdict && elapsed <= step.wait) return;
    const bool passed = verdict.value_or(false);
    if (!passed) ++failed_;
    SocialQALines::say(SocialQALines::format("%s %s (%.1f s)", passed ? "PASS" : "FAIL", step.name.c_str(), elapsed));
    ++index_;
    started_.reset();
}

}  // namespace kettlemoor
