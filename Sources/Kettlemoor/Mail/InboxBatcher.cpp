#include "Kettlemoor/Mail/InboxBatcher.hpp"

#include <utility>

namespace kettlemoor {

std::vector<InboxItem> InboxBatcher::take(double now, bool muted) {
    std::erase_if(held, [now](const InboxItem& item) { return now - item.date > freshness; });
    if (held.empty() || muted) return {};
    if (lastSaid && now >= *lastSaid && now - *lastSaid < spacing) return {};
    lastSaid = now;
    return std::exchange(held, {});
}

}  // namespace kettlemoor
