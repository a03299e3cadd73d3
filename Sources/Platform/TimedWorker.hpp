#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// A background thread of its own that runs calls one at a time while the caller waits, but only
// for so long. A caller whose call is not done at its limit gives up on it: a call given up on
// before it started never runs, and while one given up on is still running every new call fails
// at once, so no caller waits behind it. Once it returns the worker takes calls again. The thread
// is never joined, so a call that never returns keeps neither the destructor nor the process's
// end waiting; what the thread uses lives as long as it does.
class TimedWorker {
public:
    TimedWorker();
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    // The call's result, or none when the worker is held by a call given up on or this call was
    // not done in time. The call may outlive this wait, so it must own everything it uses.
    template <class Call>
    auto run(Call call, std::chrono::milliseconds limit) -> std::optional<std::invoke_result_t<Call&>> {
        using Result = std::invoke_result_t<Call&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
        auto result = task->get_future();
        const auto job = post([task] { (*task)(); });
        if (!job) return std::nullopt;
        if (result.wait_for(limit) != std::future_status::ready) {
            giveUp(*job);
            return std::nullopt;
        }
        return result.get();
    }

    // Whether a call its caller gave up on is still running, so that new calls fail at once.
    bool held() const;

private:
    struct Job;
    struct State;
    static void serve(const std::shared_ptr<State>& state);
    std::shared_ptr<Job> post(std::function<void()> work);
    void giveUp(Job& job);
    std::shared_ptr<State> state_;
};

}  // namespace platform
