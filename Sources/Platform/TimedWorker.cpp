/*
 * Runs posted jobs in order on one detached thread, which shares the state and so may outlive the
 * worker. Posting queues a job and wakes the thread. A caller that stops waiting marks its job:
 * still queued, it is skipped; running, it makes new posts fail until it returns.
 */
#include "Platform/TimedWorker.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct TimedWorker::Job {
    std::function<void()> work;
    bool givenUp = false;  // under State::mutex
};

struct TimedWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    std::shared_ptr<Job> running;
    bool ending = false;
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

bool TimedWorker::held() const {
    std::lock_guard lock(state_->mutex);
    return state_->running && state_->running->givenUp;
}

std::shared_ptr<TimedWorker::Job> TimedWorker::post(std::function<void()> work) {
    auto job = std::make_shared<Job>(Job{std::move(work)});
    {
        std::lock_guard lock(state_->mutex);
        // Checked under the same lock as the push, so nothing queues behind a job already given
        // up.
        if (state_->running && state_->running->givenUp) return nullptr;
        state_->jobs.push_back(job);
    }
    state_->wake.notify_one();
    return job;
}

void TimedWorker::giveUp(Job& job) {
    std::lock_guard lock(state_->mutex);
    job.givenUp = true;
}

void TimedWorker::serve(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->ending || !state->jobs.empty(); });
        // Ending alone does not stop the thread: jobs still queued run first.
        if (state->jobs.empty()) return;
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        if (job->givenUp) continue;
        state->running = job;
        // Unlocked during the work, or giveUp() and held() would wait for it.
        lock.unlock();
        job->work();
        lock.lock();
        state->running = nullptr;
    }
}

}  // namespace platform
