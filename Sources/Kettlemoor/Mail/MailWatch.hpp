#pragma once

#include <functional>
#include <map>
#include <string>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

class MailAccounts;

// Looks for new mail in every account that is on, once per round of `interval` seconds, while the
// program runs. An account whose look failed (a refused login, an unreachable server) waits twice
// as many rounds after each failure in a row, up to `longestWait`, so a wrong password is never
// tried again and again. Each round also lets the inbox say what it still holds. Main thread only.
class MailWatch {
public:
    // Seconds between rounds; a test run may shorten it.
    static inline double interval = 120;
    static constexpr double longestWait = 3'600;

    MailWatch(MailAccounts& accounts, platform::MainQueue& queue, std::function<void()> flush);
    MailWatch(const MailWatch&) = delete;
    MailWatch& operator=(const MailWatch&) = delete;

    // Over the shared accounts, the program's queue and the shared inbox centre.
    static MailWatch& shared();

    // Looks at once, then every interval.
    void start();

private:
    struct Pace {
        int failures = 0;  // looks that failed in a row
        int skip = 0;      // rounds still to wait
        bool looking = false;
    };

    void round();

    MailAccounts& accounts_;
    platform::MainQueue& queue_;
    std::function<void()> flush_;
    std::map<std::string, Pace> paces_;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
