#include "Platform/SignalWake.hpp"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// The signals one owner's thread was called with.
class Calls {
public:
    void add(int signal) {
        {
            const std::lock_guard lock(mutex_);
            signals_.push_back(signal);
        }
        came_.notify_all();
    }
    // The calls, once there are `count` of them (a minute at most).
    std::vector<int> awaited(std::size_t count) {
        std::unique_lock lock(mutex_);
        came_.wait_for(lock, 60s, [&] { return signals_.size() >= count; });
        return signals_;
    }

private:
    std::mutex mutex_;
    std::condition_variable came_;
    std::vector<int> signals_;
};

struct sigaction handledBy(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    return action;
}

struct Mode {};
struct Making {};

// A making inside a command-line mode: while the making's handler stands over the mode's, the
// signal comes to the making's thread alone; once the mode's handler is back and the making gone,
// it comes to the mode's.
TEST(SignalWake, ASignalComesOnlyToTheOwnerWhoseHandlerStands) {
    sigset_t one;
    ::sigemptyset(&one);
    ::sigaddset(&one, SIGUSR1);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    Calls modeCalls, makingCalls;
    const SignalWake<Mode> mode([&](int signal) { modeCalls.add(signal); });
    ASSERT_TRUE(mode.on());
    struct sigaction before {}, modeAction = handledBy(SignalWake<Mode>::handler);
    ::sigaction(SIGUSR1, &modeAction, &before);
    {
        const SignalWake<Making> making([&](int signal) { makingCalls.add(signal); });
        ASSERT_TRUE(making.on());
        struct sigaction makingAction = handledBy(SignalWake<Making>::handler), under {};
        ::sigaction(SIGUSR1, &makingAction, &under);
        ::kill(::getpid(), SIGUSR1);
        EXPECT_EQ(makingCalls.awaited(1), std::vector{SIGUSR1});
        ::sigaction(SIGUSR1, &under, nullptr);
    }
    EXPECT_TRUE(modeCalls.awaited(0).empty()) << "the making's signal came to the mode too";
    ::kill(::getpid(), SIGUSR1);
    EXPECT_EQ(modeCalls.awaited(1), std::vector{SIGUSR1}) << "the mode's signal went elsewhere";
    EXPECT_EQ(makingCalls.awaited(1), std::vector{SIGUSR1});
    ::sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
}  // namespace platform
