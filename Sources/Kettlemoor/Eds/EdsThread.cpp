#include "Kettlemoor/Eds/EdsThread.hpp"

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kettlemoor::eds {

namespace {

// How long the destructor waits for a stopped thread.
constexpr std::chrono::seconds stopWait{2};

}  // namespace

// Shared with the thread, which may outlive its EdsThread when held in a call.
struct EdsThread::State {
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GCancellable* cancellable = g_cancellable_new();
    std::atomic<bool> stopping = false;

    std::mutex mutex;  // guards what follows
    std::condition_variable over;
    std::condition_variable answered;  // an answer was given, or the thread stops
    bool closed = false;  // no work is taken any more
    bool ended = false;
    platform::ProgramEnd::Claim claim;

    ~State() {
        g_object_unref(cancellable);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    void run() {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        // The work handed over before the stop, and what the last work left behind (unreferenced
        // objects' idle callbacks), runs here; then the door closes.
        for (;;) {
            while (g_main_context_iteration(context, FALSE)) {
            }
            const std::lock_guard lock(mutex);
            if (!g_main_context_pending(context)) {
                closed = true;
                break;
            }
        }
        g_main_context_pop_thread_default(context);
        platform::ProgramEnd::Claim done;
        {
            const std::lock_guard lock(mutex);
            ended = true;
            done = std::move(claim);
        }
        over.notify_all();
    }
};

EdsThread::EdsThread() : state_(std::make_shared<State>()) {
    std::thread thread([state = state_] { state->run(); });
    id_ = thread.get_id();
    thread.detach();
}

EdsThread::~EdsThread() {
    stop();
    std::unique_lock lock(state_->mutex);
    state_->over.wait_for(lock, stopWait, [this] { return state_->ended; });
}

bool EdsThread::post(std::function<void()> work) {
    const std::lock_guard lock(state_->mutex);
    if (state_->closed) return false;
    // An idle source rather than g_main_context_invoke, which would run work at once when posted
    // from the thread itself: posted work always runs in the order it was posted.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, state_->context);
    g_source_unref(source);
    return true;
}

void EdsThread::settle(State& state, const std::function<void()>& record) {
    {
        const std::lock_guard lock(state.mutex);
        record();
    }
    state.answered.notify_all();
}

bool EdsThread::awaitAnswer(std::chrono::milliseconds limit, const std::function<bool()>& given) const {
    std::unique_lock lock(state_->mutex);
    state_->answered.wait_for(lock, limit, [&] { return given() || state_->stopping; });
    return given();
}

void EdsThread::stop(platform::ProgramEnd::Claim claim) {
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->ended) return;  // the claim goes at once
        state_->claim = std::move(claim);
        // Under the lock, so that no caller misses the stop between its look and its wait.
        if (state_->stopping.exchange(true)) return;
    }
    state_->answered.notify_all();
    g_cancellable_cancel(state_->cancellable);
    // As work, not at once: a loop told to quit before it runs would run on.
    post([state = state_.get()] { g_main_loop_quit(state->loop); });
}

bool EdsThread::stopping() const { return state_->stopping.load(); }

GCancellable* EdsThread::cancellable() const { return state_->cancellable; }

}  // namespace kettlemoor::eds
