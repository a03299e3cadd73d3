#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/ProgramEnd.hpp"

namespace platform {

// A small fixed set of background threads. Work that throws is reported on standard error and
// does not take the thread down. The destructor lets queued work finish. Work holds the program's
// end (ProgramEnd) from when it is queued until it is done and let go, so the queue it posts to
// is still there.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads = 2);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& shared();

    void run(std::function<void()> work);

    // Runs work in the background and hands its result to done on the queue's thread. Cancelling
    // (or dropping) the handle before then means done is never called. The queue must outlive
    // the work.
    template <class Work, class Done>
    [[nodiscard]] Cancellable runThen(MainQueue& queue, Work work, Done done) {
        auto state = std::make_shared<CancelState>();
        run([&queue, state, work = std::move(work), done = std::move(done)]() mutable {
            if (state->cancelled()) return;
            using Result = std::invoke_result_t<Work&>;
            if constexpr (std::is_void_v<Result>) {
                work();
                queue.post([state, done = std::move(done)]() mutable {
                    if (state->cancelled()) return;
                    state->markFinished();
                    done();
                });
            } else {
                auto result = std::make_shared<Result>(work());
                queue.post([state, result, done = std::move(done)]() mutable {
                    if (state->cancelled()) return;
                    state->markFinished();
                    done(std::move(*result));
                });
            }
        });
        return Cancellable(state);
    }

private:
    struct Job {
        std::function<void()> work;
        ProgramEnd::Claim claim;
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> work_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
