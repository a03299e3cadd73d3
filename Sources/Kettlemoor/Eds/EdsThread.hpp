#pragma once

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>

#include "Platform/ProgramEnd.hpp"

typedef struct _GCancellable GCancellable;

namespace kettlemoor::eds {

// The one thread on which the program talks to Evolution Data Server. It runs its own GLib main
// context, so the registry's, the clients' and the views' signals arrive here and nowhere else;
// every EDS object is made, used and dropped on it. Other threads hand it work and, when they may
// wait (never the main thread), wait for the answer.
//
// Stopping cancels what is under way; the work already handed over then runs (its calls fail at
// once) and the thread ends. Work handed over after that is refused. A call that cannot be cut
// short may keep the thread past its stop: nobody then waits for it without a limit.
class EdsThread {
public:
    EdsThread();
    // Stops the thread and waits a little for it; a thread still held in a call then is left
    // with what it uses.
    ~EdsThread();
    EdsThread(const EdsThread&) = delete;
    EdsThread& operator=(const EdsThread&) = delete;

    // Runs work on the thread, after the work posted before it. False when the thread is stopped
    // and the work was dropped.
    bool post(std::function<void()> work);
    // Runs work on the thread and waits for its result; on the thread itself it runs at once.
    // Once the thread is stopped: the result type's empty value, without running the work.
    template <class Work>
    auto call(Work work) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        if (onThread()) return work();
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        auto answer = task->get_future();
        if (!post([task] { (*task)(); })) return Result();
        try {
            return answer.get();
        } catch (const std::future_error&) {
            return Result();  // dropped unrun while the thread stopped
        }
    }

    // Any thread: cancels, lets the work handed over run and ends the thread. The claim, when
    // the program's end hands one, is given up once the thread has ended.
    void stop(platform::ProgramEnd::Claim claim = {});
    // Any thread: stop has been asked for; nothing more should be handed on from here.
    bool stopping() const;

    bool onThread() const { return std::this_thread::get_id() == id_; }
    // Cancelled when the thread stops; every blocking EDS call passes it.
    GCancellable* cancellable() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread::id id_;
};

}  // namespace kettlemoor::eds
