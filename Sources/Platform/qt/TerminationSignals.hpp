#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread, so the program can flush its
// settings and leave its event loop in order. The signal handler only writes one byte to a pipe;
// the callback runs from the event loop. A hang-up the process was started with ignored (under
// nohup) stays ignored. One instance at a time; its end gives each signal back what it had.
class TerminationSignals {
public:
    // Keeps the three signals waiting, in the calling thread and the threads it starts from then
    // on, until a TerminationSignals is made or release() is called in that thread: a signal that
    // comes in between is handled then, once. The entry holds them from its first line, so that a
    // signal during the start ends it in order.
    static void hold();
    // Lets the three signals in again with their default handling: for the runs that make no
    // TerminationSignals, and before a child is started, which would keep them waiting.
    static void release();

    // Handles the three signals from here on, a signal held until now too.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void drain();
    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
