#pragma once

#include <functional>
#include <future>
#include <thread>
#include <type_traits>

typedef struct _GCancellable GCancellable;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace kettlemoor::eds {

// The one thread on which the program talks to Evolution Data Server. It runs its own GLib main
// context, so the registry's, the clients' and the views' signals arrive here and nowhere else;
// every EDS object is made, used and dropped on it. Other threads hand it work and, when they may
// wait (never the main thread), wait for the answer.
class EdsThread {
public:
    EdsThread();
    // Cancels what is under way, runs the last work and stops the thread.
    ~EdsThread();
    EdsThread(const EdsThread&) = delete;
    EdsThread& operator=(const EdsThread&) = delete;

    // Runs work on the thread, after the work posted before it.
    void post(std::function<void()> work);
    // Runs work on the thread and waits for its result; on the thread itself it runs at once.
    template <class Work>
    auto call(Work work) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        if (onThread()) return work();
        std::packaged_task<Result()> task(std::move(work));
        auto answer = task.get_future();
        post([&task] { task(); });
        return answer.get();
    }

    bool onThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Cancelled when the thread stops; every blocking EDS call passes it.
    GCancellable* cancellable() const { return cancellable_; }

private:
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    std::thread thread_;
};

}  // namespace kettlemoor::eds
