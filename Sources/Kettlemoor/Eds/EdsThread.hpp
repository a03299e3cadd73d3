#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include "Platform/BlockingCall.hpp"
#include "Platform/ProgramEnd.hpp"

typedef struct _GCancellable GCancellable;

namespace kettlemoor::eds {

// The one thread on which the program talks to Evolution Data Server. It runs its own GLib main
// context, so the registry's, the clients' and the views' signals arrive here and nowhere else;
// every EDS object is made, used and dropped on it. Other threads hand it work and, when they may
// wait (never the main thread), wait for the answer within a limit.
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
    // How long a call waits for its answer: one D-Bus call's own limit and a little more.
    static constexpr std::chrono::milliseconds callLimit{30'000};

    // Runs work on the thread and waits for its result, never on the UI thread; on the thread
    // itself it runs at once. The result type's empty value, and the work's result is dropped when
    // it comes, once `limit` has passed or the thread stops meanwhile (the program's end does not
    // wait for the work through its caller); after the stop, without running the work.
    template <class Work>
    auto call(Work work, std::chrono::milliseconds limit = callLimit) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        if (onThread()) return work();
        auto answer = std::make_shared<Answer<Result>>();
        const bool posted = post([state = state_, answer, work = std::move(work)]() mutable {
            Answer<Result> made;
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                } else {
                    made.value = work();
                }
            } catch (...) {
                made.failure = std::current_exception();
            }
            settle(*state, [&] {
                *answer = std::move(made);
                answer->given = true;
            });
        });
        if (!posted) return Result();
        platform::BlockingCall::expectOffUiThread("Evolution Data Server call");
        if (!awaitAnswer(limit, [&answer] { return answer->given; })) return Result();
        if (answer->failure) std::rethrow_exception(answer->failure);
        if constexpr (!std::is_void_v<Result>) return std::move(*answer->value);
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
    template <class Result>
    struct Answer {
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
        std::exception_ptr failure;
        bool given = false;
    };

    // Records an answer under the thread's lock and wakes the callers waiting for one.
    static void settle(State& state, const std::function<void()>& record);
    // Waits until `given` (read under the thread's lock) holds, the thread stops or `limit` has
    // passed; whether `given` holds.
    bool awaitAnswer(std::chrono::milliseconds limit, const std::function<bool()>& given) const;

    std::shared_ptr<State> state_;
    std::thread::id id_;
};

}  // namespace kettlemoor::eds
