#pragma once

#include <functional>

#include "Platform/Cancellable.hpp"
#include "Platform/Clock.hpp"

namespace platform {

// Work for the main thread, run there in the order it was posted. post() may be called from any
// thread; so may after() and every(), whose handles are best cancelled on the main thread.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    virtual void post(std::function<void()> work) = 0;
    // Runs work once, `seconds` from now, unless cancelled first.
    [[nodiscard]] virtual Cancellable after(double seconds, std::function<void()> work) = 0;
    // Runs work every `interval` seconds until cancelled. The tolerance (seconds) is how far a
    // call may drift so that the backend can merge wake-ups.
    [[nodiscard]] virtual Cancellable every(double interval, double tolerance,
                                            std::function<void()> work) = 0;

    virtual const Clock& clock() const = 0;
    virtual bool isMainThread() const = 0;

    // The program's queue, installed by the entry before anything uses it.
    static MainQueue& shared();
    static void setShared(MainQueue& queue);
};

}  // namespace platform
