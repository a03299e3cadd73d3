/*
 * Remembers which thread is the UI thread and, in an address sanitizer build, aborts when a
 * blocking call is announced on it.
 */
#include "Platform/BlockingCall.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

// A default id matches no running thread, so until a thread is marked onUiThread() is false
// everywhere.
std::atomic<std::thread::id> uiThread{};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool fatal = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool fatal = true;
#else
constexpr bool fatal = false;
#endif
#else
constexpr bool fatal = false;
#endif

}  // namespace

void BlockingCall::markUiThread() { uiThread.store(std::this_thread::get_id()); }

void BlockingCall::clearUiThreadForTesting() { uiThread.store(std::thread::id{}); }

bool BlockingCall::onUiThread() { return uiThread.load() == std::this_thread::get_id(); }

void BlockingCall::expectOffUiThread(std::string_view what) {
    if (!fatal || !onUiThread()) return;
    // The length is passed along because a string_view need not end in a null byte.
    std::fprintf(stderr, "blocking call on the UI thread: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
