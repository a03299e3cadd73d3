#include "Platform/TimedWorker.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct TimedWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool ending = false;
    std::atomic<bool> stuck = false;
};

TimedWorker::TimedWorker() : state_(std::make_shared<State>()) {
    std::thread([state = state_] { serve(state); }).detach();
}

TimedWorker::~TimedWorker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->ending = true;
    }
    state_->wake.notify_one();
}

bool TimedWorker::stuck() const { return state_->stuck.load(); }

void TimedWorker::markStuck() { state_->stuck.store(true); }

bool TimedWorker::post(std::function<void()> job) {
    if (stuck()) return false;
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
    return true;
}

void TimedWorker::serve(const std::shared_ptr<State>& state) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->ending || !state->jobs.empty(); });
            if (state->jobs.empty()) return;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        job();
    }
}

}  // namespace platform
