#include "Platform/qt/AvahiThread.hpp"

#include <avahi-common/simple-watch.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {

struct AvahiThread::State {
    explicit State(MainQueue& main) : main(main) {}

    MainQueue& main;
    std::mutex mutex;  // guards the members below it, and is never held across an Avahi call
    std::vector<std::function<void()>> jobs;
    bool serving = true;    // false once the thread has left its loop
    bool mainOpen = true;   // false once the program's end has begun
    int wake = -1;          // an eventfd, written once per post while serving
    // The thread's own from here on.
    AvahiSimplePoll* poll = nullptr;
    std::thread::id thread;
    bool quitting = false;

    // Watch callback: the jobs posted since the last turn, in order.
    void runJobs() {
        std::uint64_t count = 0;
        (void)!read(wake, &count, sizeof count);
        std::vector<std::function<void()>> batch;
        {
            const std::lock_guard lock(mutex);
            batch.swap(jobs);
        }
        for (auto& job : batch) {
            if (quitting) break;
            job();
        }
    }
};

AvahiThread::AvahiThread(MainQueue& queue) : state_(std::make_shared<State>(queue)) {
    state_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    state_->poll = avahi_simple_poll_new();
    if (state_->wake < 0 || !state_->poll) throw std::runtime_error("no main loop for the Avahi client");
    const AvahiPoll* api = avahi_simple_poll_get(state_->poll);
    const auto callback = [](AvahiWatch*, int, AvahiWatchEvent, void* state) {
        static_cast<State*>(state)->runJobs();
    };
    api->watch_new(api, state_->wake, AVAHI_WATCH_IN, callback, state_.get());
    std::thread thread(serve, state_);
    state_->thread = thread.get_id();
    thread.detach();
}

AvahiThread::~AvahiThread() {
    post([state = state_.get()] {
        state->quitting = true;
        avahi_simple_poll_quit(state->poll);
    });
}

void AvahiThread::serve(const std::shared_ptr<State>& state) {
    avahi_simple_poll_loop(state->poll);
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard lock(state->mutex);
        state->serving = false;
        dropped.swap(state->jobs);
        close(state->wake);
    }
    dropped.clear();  // what they hold goes here, on this thread
    avahi_simple_poll_free(state->poll);
}

void AvahiThread::post(std::function<void()> job) {
    const std::lock_guard lock(state_->mutex);
    if (!state_->serving) return;
    state_->jobs.push_back(std::move(job));
    const std::uint64_t one = 1;
    (void)!write(state_->wake, &one, sizeof one);
}

void AvahiThread::toMain(std::function<void()> work) {
    const std::lock_guard lock(state_->mutex);
    if (state_->mainOpen) state_->main.post(std::move(work));
}

void AvahiThread::closeMain() {
    const std::lock_guard lock(state_->mutex);
    state_->mainOpen = false;
}

const AvahiPoll* AvahiThread::poll() const { return avahi_simple_poll_get(state_->poll); }

bool AvahiThread::current() const { return std::this_thread::get_id() == state_->thread; }

}  // namespace platform
