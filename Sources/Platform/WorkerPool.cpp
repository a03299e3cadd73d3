/*
 * Runs queued jobs on threads that wait in loop(). run() adds a job under mutex_ and wakes one
 * thread, which takes the oldest job and runs it unlocked, so jobs may overlap and may queue
 * further work.
 */
#include "Platform/WorkerPool.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace platform {

WorkerPool::WorkerPool(std::size_t threads) {
    threads_.reserve(std::max<std::size_t>(threads, 1));
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::shared() {
    // hardware_concurrency() may be 0, which gives 2 threads; 6 gives 3 and 16 gives 4.
    static WorkerPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 2, 4));
    return pool;
}

void WorkerPool::run(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back({std::move(work), ProgramEnd::claim()});
    }
    wake_.notify_one();
}

void WorkerPool::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            // Empty here means stopping_ is set, so threads leave only once the queue is drained.
            if (work_.empty()) return;
            job = std::move(work_.front());
            work_.pop_front();
        }
        try {
            job.work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Kettlemoor: background work failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "Kettlemoor: background work failed\n");
        }
        // What the work captured is destroyed while the claim is still held.
        job.work = nullptr;
        job.claim.release();
    }
}

}  // namespace platform
