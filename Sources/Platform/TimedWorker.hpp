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
// for so long. A call still running at its limit leaves the worker stuck: that call and every
// later one fail at once. The thread is never joined, so a call that never returns keeps neither
// the destructor nor the process's end waiting; what the thread uses lives as long as it does.
class TimedWorker {
public:
    TimedWorker();
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    // The call's result, or none when the worker is stuck or the call was not done in time. The
    // call may outlive this wait, so it must own everything it uses.
    template <class Call>
    auto run(Call call, std::chrono::milliseconds limit) -> std::optional<std::invoke_result_t<Call&>> {
        using Result = std::invoke_result_t<Call&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
        auto result = task->get_future();
        if (!post([task] { (*task)(); })) return std::nullopt;
        if (result.wait_for(limit) != std::future_status::ready) {
            markStuck();
            return std::nullopt;
        }
        return result.get();
    }

    bool stuck() const;

private:
    struct State;
    static void serve(const std::shared_ptr<State>& state);
    bool post(std::function<void()> job);
    void markStuck();
    std::shared_ptr<State> state_;
};

}  // namespace platform
