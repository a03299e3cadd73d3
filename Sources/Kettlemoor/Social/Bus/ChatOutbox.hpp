#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The user's chat lines on their way to the friends, per friend in the order typed. A line waits
// until it counts as delivered: once the friend's copy confirmed it, or, for a friend whose copy
// confirms nothing, once its link took it. The friend takes one chat a second, so lines leave at
// least 1.5 s apart. A line the link did not take goes again when the friend's link is back; one
// the friend has not confirmed goes again 5 s after, and again when the link is back (its copy
// keeps it once). Main thread only.
class ChatOutbox {
public:
    static constexpr double gap = 1.5;
    static constexpr double confirmWithin = 5;

    struct Line {
        std::string id;
        std::string text;
        friend bool operator==(const Line&, const Line&) = default;
    };

    struct Hooks {
        // Sends one line to the friend; whether the link took it.
        std::function<bool(const std::string& friendID, const Line& line)> send;
        // Whether the friend's copy confirms the lines it gets; true while that is not known yet.
        std::function<bool(const std::string& friendID)> confirms;
        // A line that waited is delivered.
        std::function<void(const std::string& friendID, const Line& line)> delivered;
    };

    ChatOutbox(platform::MainQueue& queue, Hooks hooks);

    // Sends the line, or keeps it behind the friend's waiting lines; delivered() may come at once.
    void post(const std::string& friendID, Line line);
    // The friend's copy confirmed the line with this id.
    void confirmed(const std::string& friendID, const std::string& lineID);
    // The friend's link came up: its waiting lines go again, from the first.
    void resume(const std::string& friendID);
    // The friend told whether its copy confirms lines: a line its link took already counts as
    // delivered when it does not.
    void confirmsKnown(const std::string& friendID);
    // The friend was removed: its waiting lines are dropped.
    void forget(const std::string& friendID);
    // The friend's waiting lines, oldest first.
    std::vector<Line> waiting(const std::string& friendID) const;

private:
    struct Queue {
        std::deque<Line> lines;
        bool firstSent = false;  // the first line went and waits for the friend's confirmation
        double lastSent = -gap;  // uptime of the last line that went to the friend
        platform::Cancellable timer;
    };
    // Sends the first waiting line when it may go, and schedules what comes next.
    void pump(const std::string& friendID);
    void wake(Queue& queue, const std::string& friendID, double seconds);
    void deliverFirst(const std::string& friendID, Queue& queue);

    platform::MainQueue& queue_;
    Hooks hooks_;
    std::map<std::string, Queue> queues_;
};

}  // namespace kettlemoor
