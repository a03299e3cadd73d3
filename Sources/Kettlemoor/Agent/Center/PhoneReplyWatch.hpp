#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Reads back what the buttons of an approval-card push answered on the phone: while a card
// pushed with buttons still waits, the program's reply topic is asked once a round, and a
// "거절" for a card that still waits withdraws it, as the card's own cancel would. "나중에"
// leaves the card waiting for the owner at the computer. Main thread.
class PhoneReplyWatch {
public:
    // The body of a GET of the address when the service answered 2xx, else none; on the main queue.
    using Fetch = std::function<void(const std::string& url, std::function<void(std::optional<std::string> body)> done)>;

    struct Hooks {
        std::function<std::string()> replyTopic;
        std::function<bool(const std::string& cardID)> waiting;  // the card may still be approved
        std::function<void(const std::string& cardID)> reject;
    };

    // Seconds between asks; a test run may shorten it.
    static inline double interval = 30;

    PhoneReplyWatch(platform::MainQueue& queue, std::string base, Fetch fetch, Hooks hooks);
    PhoneReplyWatch(const PhoneReplyWatch&) = delete;
    PhoneReplyWatch& operator=(const PhoneReplyWatch&) = delete;

    // A card was pushed with answer buttons: asks from now on until it no longer waits.
    void pushed(const std::string& cardID);
    bool asking() const { return timer_.pending(); }

    // The program's fetch: https only, 15 seconds, on background work, its answer posted to the
    // shared main queue. A local stand-in of the service may be trusted instead of the system's
    // certificates.
    static Fetch httpsFetch(std::optional<std::string> trustedCertificates = std::nullopt);

private:
    void round();
    void answered(const std::string& body);

    platform::MainQueue& queue_;
    std::string base_;
    Fetch fetch_;
    Hooks hooks_;
    std::set<std::string> cards_;  // canonical ids of the pushed cards that wait
    double since_ = 0;             // when the first of them was pushed
    bool fetching_ = false;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
