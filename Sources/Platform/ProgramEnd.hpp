#pragma once

#include <chrono>
#include <functional>

#include "Platform/Signal.hpp"

namespace platform {

// The program's end, from the moment a quit path decides on it. Once the application is told to
// leave its event loop, every nested loop returns at once and never waits again, so work that
// waits in one (the agent's browser) must fail instead of waiting in a loop; and the threads that
// work for the program must be done before the main queue and the application object go. Every
// member may be called from any thread.
class ProgramEnd {
public:
    // A worker thread's claim on what it points at (the main queue, the program's centres): the
    // end waits for every claim to be given up before the program goes. Move-only.
    class Claim {
    public:
        Claim() = default;
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&& other) noexcept;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim() { release(); }

        void release();

    private:
        friend class ProgramEnd;
        explicit Claim(bool held) : held_(held) {}
        bool held_ = false;
    };

    // Marks the end as begun; said once by each quit path before it leaves the event loop.
    static void begin();
    static bool begun();

    // Taken on the thread that starts the worker, before it starts, and handed to it.
    [[nodiscard]] static Claim claim();
    static int claims();

    // Said on the main thread once the event loop has ended: what works for the program stops.
    static Signal<>& stopping();

    // The last step before the program goes: marks the end, says `stopping`, then waits until
    // every claim is given up or `limit` has passed, calling `turn` between looks (the caller's
    // chance to run what the workers still wait for on the main thread). True when none is left.
    static bool finish(std::chrono::milliseconds limit, const std::function<void()>& turn);

    // For tests: the end not begun.
    static void resetForTesting();
};

}  // namespace platform
