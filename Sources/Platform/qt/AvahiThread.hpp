#pragma once

#include <avahi-common/watch.h>

#include <functional>
#include <memory>

#include "Platform/MainQueue.hpp"

namespace platform {

// The thread that owns every avahi-client object of one connection to the daemon. Most calls
// into avahi-client wait for the daemon's answer over D-Bus (25 s each when the daemon stops
// answering), and its objects must stay on one thread; so they are made, used and freed here
// only, one job at a time in the order posted, with Avahi's own main loop between jobs. Nothing
// ever waits for this thread: it is never joined, and a job stuck in a call holds only the jobs
// after it.
class AvahiThread {
public:
    explicit AvahiThread(MainQueue& queue);
    // Asks the thread to end after the jobs posted so far, without waiting for it.
    ~AvahiThread();
    AvahiThread(const AvahiThread&) = delete;
    AvahiThread& operator=(const AvahiThread&) = delete;

    // Any thread. A job posted after the thread has ended is dropped.
    void post(std::function<void()> job);
    // Any thread: `work` runs on the main thread, unless the program's end has shut the way there
    // first (see closeMain); the main queue and what work points at may be gone by then.
    void toMain(std::function<void()> work);
    // Main thread: nothing posted to main from now on reaches it.
    void closeMain();

    // On this thread only: Avahi's main-loop hooks, and whether the caller runs here.
    const AvahiPoll* poll() const;
    bool current() const;

private:
    struct State;
    static void serve(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

}  // namespace platform
