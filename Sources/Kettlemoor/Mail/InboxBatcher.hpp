#pragma once

#include <optional>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"

namespace kettlemoor {

// The new items of one kind waiting to be said, let out at most once a minute so that a burst
// becomes one line.
struct InboxBatcher {
    static constexpr double spacing = 60;     // seconds between two batches of a kind
    static constexpr double freshness = 1800;  // an item older than this is never said

    std::vector<InboxItem> held;   // in the order they arrived
    std::optional<double> lastSaid;  // when this kind was last let out (seconds since 1970)

    // Drops stale items; then, unless nothing is held, the assistant is muted (the items stay
    // held) or the kind was let out less than a minute ago, gives every held item and empties the
    // batch. A last-said time in the future (the clock went back) does not hold the batch.
    std::vector<InboxItem> take(double now, bool muted);
};

}  // namespace kettlemoor
