// App/Bubbles holds the speech-bubble service and pose cards.
#include "Kettlemoor/Services/Bubbles/BubbleGate.hpp"

namespace kettlemoor {

bool BubbleGate::allow(std::string_view text, std::string_view source, bool muted, double now, bool repeats) {
    if (muted) return false;
    std::string key;
    key.reserve(source.size() + 1 + text.size());
    key.append(source).append("|").append(text);
    if (!repeats) {
        // A line accepted at 1000 is refused at 1599 and allowed from 1600. A refusal leaves the
        // stamp alone, so asking again does not lengthen the wait.
        if (const auto found = recent_.find(key); found != recent_.end() && now - found->second < window) return false;
    }
    std::erase_if(recent_, [&](const auto& entry) { return now - entry.second >= window; });
    // Repeating lines are stamped too, so they hold back a later one that may not repeat.
    recent_[std::move(key)] = now;
    return true;
}

}  // namespace kettlemoor
