/*
 * Keeps one queue per friend and lets only its first line be on its way, which preserves the
 * typing order. Posting to an empty queue, a confirmation, a returning link and a timer all end in
 * pump(), which decides whether the first line may go now, later or not yet. A line leaves its
 * queue through deliverFirst(), which reports it, or is dropped with the whole queue by forget().
 * One timer per friend serves both the pause between lines and the wait for a confirmation.
 */
#include "Kettlemoor/Social/Bus/ChatOutbox.hpp"

namespace kettlemoor {

ChatOutbox::ChatOutbox(platform::MainQueue& queue, Hooks hooks) : queue_(queue), hooks_(std::move(hooks)) {}

void ChatOutbox::post(const std::string& friendID, Line line) {
    Queue& queue = queues_[friendID];
    queue.lines.push_back(std::move(line));
    // With lines already ahead, a timer, a confirmation or the returning link will move the queue
    // on, so a new line behind them starts nothing.
    if (queue.lines.size() == 1) pump(friendID);
}

void ChatOutbox::confirmed(const std::string& friendID, const std::string& lineID) {
    const auto found = queues_.find(friendID);
    if (found == queues_.end()) return;
    Queue& queue = found->second;
    // Only the first line can have gone out, so a repeated confirmation of a line already
    // delivered matches nothing here and is ignored.
    if (queue.lines.empty() || queue.lines.front().id != lineID) return;
    deliverFirst(friendID, queue);
    pump(friendID);
}

void ChatOutbox::resume(const std::string& friendID) {
    const auto found = queues_.find(friendID);
    if (found == queues_.end()) return;
    // Without this, pump() would go on waiting for a confirmation that may have been lost with the
    // old link. The 1.5 s gap still applies to the resend.
    found->second.firstSent = false;
    pump(friendID);
}

void ChatOutbox::confirmsKnown(const std::string& friendID) {
    const auto found = queues_.find(friendID);
    if (found == queues_.end()) return;
    Queue& queue = found->second;
    // An unset confirms hook counts as a friend that confirms nothing. A first line that has not
    // gone out stays queued.
    if (!queue.firstSent || queue.lines.empty() || (hooks_.confirms && hooks_.confirms(friendID))) return;
    deliverFirst(friendID, queue);
    pump(friendID);
}

void ChatOutbox::forget(const std::string& friendID) { queues_.erase(friendID); }

std::vector<ChatOutbox::Line> ChatOutbox::waiting(const std::string& friendID) const {
    const auto found = queues_.find(friendID);
    if (found == queues_.end()) return {};
    return {found->second.lines.begin(), found->second.lines.end()};
}

void ChatOutbox::pump(const std::string& friendID) {
    Queue& queue = queues_[friendID];
    if (queue.lines.empty()) {
        queue.timer.cancel();
        return;
    }
    if (queue.firstSent) return;  // its confirmation, or the time to send it again, is awaited
    const double now = queue_.clock().uptime();
    // If the last line went at uptime 100.0 and it is 100.4 now, the wait is 1.1 s. A new queue
    // starts with lastSent at -1.5, so its first line need not wait.
    if (const double wait = queue.lastSent + gap - now; wait > 0) return wake(queue, friendID, wait);
    // Not taken: the line waits for the friend's link to come back.
    if (!hooks_.send(friendID, queue.lines.front())) return;
    // Set only once the link took the line, so a refused attempt does not push back the next one.
    queue.lastSent = now;
    if (hooks_.confirms && hooks_.confirms(friendID)) {
        queue.firstSent = true;
        return wake(queue, friendID, confirmWithin);
    }
    deliverFirst(friendID, queue);
    pump(friendID);
}

void ChatOutbox::wake(Queue& queue, const std::string& friendID, double seconds) {
    // The work looks the queue up by id when it runs and holds no reference to it. Clearing
    // firstSent is what makes pump() send an unconfirmed line again; after a mere gap wait it is
    // already false.
    queue.timer = queue_.after(seconds, [this, friendID] {
        queues_[friendID].firstSent = false;
        pump(friendID);
    });
}

void ChatOutbox::deliverFirst(const std::string& friendID, Queue& queue) {
    const Line line = std::move(queue.lines.front());
    queue.lines.pop_front();
    queue.firstSent = false;
    queue.timer.cancel();
    // The hook runs last, when the line is out of the queue and the flag and timer are cleared, so
    // a hook that calls waiting() or post() finds the queue in its new state.
    if (hooks_.delivered) hooks_.delivered(friendID, line);
}

}  // namespace kettlemoor
