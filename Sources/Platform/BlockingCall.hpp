#pragma once

#include <string_view>

namespace platform {

// The thread that draws the program's windows must never wait on a service or a daemon, nor read
// outside bytes whose work has no bound. The desktop companion's entry names that thread; every
// call that can block (a D-Bus call, a keyring search, a read of a file handed over) says so first.
// In the sanitizer build such a call on the named thread ends the process with the call's name, so
// the walks that drive the real program find the next one; elsewhere it costs one comparison.
class BlockingCall {
public:
    // Said once by the entry, on the thread that runs the event loop.
    static void markUiThread();
    // For tests: no thread is the UI thread.
    static void clearUiThreadForTesting();

    // Said by a call that can block, before it does.
    static void expectOffUiThread(std::string_view what);
    static bool onUiThread();
};

}  // namespace platform
